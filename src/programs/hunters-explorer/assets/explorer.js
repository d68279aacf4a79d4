// The explorer: the model, compiled to WebAssembly, run a round at a time
// beside its controls, its map and its charts. window.explorer gives tests and
// other tools the same run: setUp(), step() and state().
"use strict";
(function () {
  const DEFAULT_SEED = 1;
  // Parameters with a narrow range get a slider beside their number.
  const SLIDERS = new Set(["width", "height", "hunters", "food_cells"]);
  const MAX_SEED = 4294967295;
  // Whole steps only on the x axes: rounds and generations.
  const WHOLE_STEPS = [1, 2, 5, 10, 20, 50, 100, 200, 500, 1e3, 2e3, 5e3, 1e4, 2e4, 5e4, 1e5, 2e5, 5e5,
    1e6, 2e6, 5e6, 1e7, 2e7, 5e7, 1e8, 2e8, 5e8, 1e9, 2e9];
  const MAX_CHART_POINTS = 20000;  // past this the round chart keeps every other point
  const SLICE_MS = 12;
  // The census of every generation stays in memory for the table; a run goes
  // no further than this many.
  const MAX_GENERATIONS_KEPT = 1000000;  // the model's share of a frame when it runs as fast as it goes

  const $ = (id) => document.getElementById(id);
  const message = $("message");
  const boundsNote = $("bounds-note");
  const seedInput = $("seed");
  const label = $("frame-label");
  const runState = $("run-state");
  const playButton = $("play");
  const setUpButton = $("set-up");
  const speed = $("speed");
  const view = document.querySelector(".view");

  let model = null;
  let names = [];
  let labels = {};  // by name: what the page calls each parameter
  let defaults = {};  // by name: the run the page opens on
  let strategies = [];  // the model's, in its order: {name, symbol}
  let censusClasses = [];  // {name, start, alive}: the positions of its census columns
  const inputs = {};  // name -> {number, slider, row}
  let run = null;
  let runValues = null;  // the values and seed the run was set up with
  let runSeed = 0;
  let stale = false;
  let timer = null;
  let map = null;
  let charts = null;

  function say(text) {
    message.textContent = text;
    message.hidden = !text;
  }

  // ---- Parameters ----------------------------------------------------------

  function buildControls() {
    const list = $("controls");
    for (const name of names) {
      const row = document.createElement("div");
      row.className = "parameter";
      const id = "parameter-" + name;
      row.innerHTML = '<label for="' + id + '">' + labels[name] + " <small>" + name + "</small></label>";
      const number = document.createElement("input");
      number.type = "number";
      number.id = id;
      number.step = "1";
      number.dataset.name = name;
      row.appendChild(number);
      let slider = null;
      if (SLIDERS.has(name)) {
        slider = document.createElement("input");
        slider.type = "range";
        slider.step = "1";
        slider.setAttribute("aria-label", labels[name]);
        slider.addEventListener("input", () => {
          number.value = slider.value;
          changed(name);
        });
        row.appendChild(slider);
      }
      number.addEventListener("change", () => changed(name));
      inputs[name] = { number, slider, row };
      list.appendChild(row);
    }
  }

  const values = () => names.map((name) => Number(inputs[name].number.value));

  function show(valuesByName, seed) {
    for (const name of names) inputs[name].number.value = String(valuesByName[name]);
    seedInput.value = String(seed);
    enforceBounds(null);
  }

  // Keeps every value inside the bounds that the values before it allow (the
  // hunters fit on the squares, the food on the squares left), moving those
  // out of bounds to the nearest one and saying why.
  function enforceBounds(movedName) {
    const notes = [];
    for (let i = 0; i < names.length; i++) {
      const name = names[i];
      const { number, slider } = inputs[name];
      // Only the values before it, already in their bounds, set its bounds.
      const earlier = values().slice(0, i);
      const range = model.bounds(i, earlier);
      number.min = String(range.lowest);
      number.max = String(range.highest);
      if (slider) {
        slider.min = String(range.lowest);
        slider.max = String(range.highest);
      }
      let value = Number(number.value);
      if (number.value.trim() === "" || !Number.isInteger(value)) {
        value = Number.isInteger(Number(number.defaultValue)) && number.defaultValue !== ""
          ? Number(number.defaultValue) : range.lowest;
        notes.push(name + " takes whole numbers only: back to " + value);
      }
      const clamped = Math.min(range.highest, Math.max(range.lowest, value));
      if (clamped !== value) {
        notes.push(name + " set to " + clamped + ": it must be " + model.boundsInWords(i, earlier));
      }
      number.value = String(clamped);
      number.defaultValue = number.value;
      if (slider) slider.value = number.value;
    }
    if (movedName !== null) boundsNote.textContent = notes.join("; ");
    return notes;
  }

  function readSeed() {
    const text = seedInput.value.trim();
    const seed = Number(text);
    if (!/^\d+$/.test(text) || seed > MAX_SEED) {
      boundsNote.textContent = "The seed is a whole number from 0 to " + MAX_SEED + ": back to " + runSeed;
      seedInput.value = String(runSeed);
      return runSeed;
    }
    return seed;
  }

  function changed(name) {
    enforceBounds(name);
    markStale();
  }

  // The settings no longer match the run on show: it stops, and the next
  // set-up, play or step starts a new run rather than mixing the two.
  function markStale() {
    const now = values();
    stale = run === null || readSeed() !== runSeed || now.some((value, i) => value !== runValues[i]);
    names.forEach((name, i) => {
      inputs[name].row.classList.toggle("changed", run !== null && now[i] !== runValues[i]);
    });
    setUpButton.classList.toggle("wanted", stale);
    if (stale) pause();
    describeRun();
  }

  // ---- The run -------------------------------------------------------------

  function setUp() {
    pause();
    const current = values();
    const refusal = model.refusal(current);
    if (refusal) {
      say("Not set up: " + refusal + ".");
      return false;
    }
    if (run !== null) run.delete();
    runSeed = readSeed();
    runValues = current;
    run = new model.Run(current, runSeed);
    stale = false;
    setUpButton.classList.remove("wanted");
    for (const name of names) inputs[name].row.classList.remove("changed");
    map.layOut(current[0], current[1]);
    charts.reset();
    render();
    updateExports();
    return true;
  }

  // The run has closed as many generations as the page keeps.
  const kept = () => run.censusCount() >= MAX_GENERATIONS_KEPT;

  // One round; false, doing nothing, once the run is over.
  function stepRound() {
    if (stale || run === null) {
      if (!setUp()) return false;
    }
    if (kept()) return false;
    const ran = run.step();
    if (ran) collect();
    return ran;
  }

  // Hands the rounds and generations run since the last call to the charts.
  function collect() {
    // Each round: its generation, its number, then the living of each strategy.
    const flat = run.takeRoundLiving();
    const width = 2 + strategies.length;
    for (let i = 0; i < flat.length; i += width) charts.addRound(flat.slice(i + 2, i + width));
    for (let g = charts.generations(); g < run.censusCount(); g++) charts.addGeneration(run.census(g));
  }

  function state() {
    if (run === null) return null;
    const rows = run.rows().split("\n");
    rows.pop();
    const counts = run.living();
    const living = {};
    strategies.forEach((s, i) => { living[s.name] = counts[i]; });
    return { generation: run.generation(), round: run.round(), rows, living, over: run.over() };
  }

  function describeRun() {
    if (stale && run !== null) {
      runState.textContent = "The settings changed: set up, play or step to start a new run with them.";
    } else if (run !== null && kept() && !run.over()) {
      runState.textContent = "Stopped after generation " + run.censusCount() + ": the explorer keeps " +
        "the census of at most a million generations. hunters-lab runs longer ones.";
    } else if (run !== null && run.over()) {
      const last = run.censusCount() > 0 ? run.census(run.censusCount() - 1) : null;
      const survivors = last ? censusClasses.reduce((sum, c) => sum + last[c.alive], 0) : 0;
      runState.textContent = survivors === 0
        ? "The run is over: nobody survived generation " + run.generation() + "."
        : "The run is over: all " + run.generation() + " generations ran.";
    } else {
      runState.textContent = run === null ? "" : "Seed " + runSeed + ".";
    }
    runState.classList.toggle("stale", stale && run !== null);
  }

  function render() {
    const now = state();
    map.draw(now.rows);
    label.innerHTML = MapView.where(now.generation, now.round) + "<br>" + MapView.livingHtml(now.living);
    view.dataset.generation = String(now.generation);
    view.dataset.round = String(now.round);
    describeRun();
    charts.draw();
  }

  // ---- Play, pause, step ---------------------------------------------------

  function pause() {
    if (timer !== null) {
      clearTimeout(timer);
      cancelAnimationFrame(timer);
    }
    timer = null;
    playButton.innerHTML = "&#9654; Play";
    view.dataset.playing = "false";
  }

  function play() {
    if (stale || run === null || run.over()) {
      if (!setUp()) return;
    }
    pause();
    playButton.innerHTML = "&#10074;&#10074; Pause";
    view.dataset.playing = "true";
    if (speed.value === "fast") timer = requestAnimationFrame(runSlice);
    else timer = setTimeout(tick, 0);
  }

  function tick() {
    const ran = stepRound();
    render();
    if (!ran || run.over()) pause();
    else timer = setTimeout(tick, 1000 / Number(speed.value));
  }

  // As fast as it goes: rounds for a slice of each frame, then one map, so
  // that the page keeps answering.
  let roundsPerCall = 1;
  function runSlice() {
    const start = performance.now();
    while (performance.now() - start < SLICE_MS && !run.over() && !kept()) {
      const began = performance.now();
      run.steps(roundsPerCall);
      collect();
      if (performance.now() - began < 2) roundsPerCall = Math.min(roundsPerCall * 2, 4096);
    }
    render();
    if (run.over() || kept()) pause();
    else timer = requestAnimationFrame(runSlice);
  }

  const toggle = () => (timer === null ? play() : pause());
  function stepOnce() {
    pause();
    stepRound();
    render();
  }

  // ---- Charts --------------------------------------------------------------

  // The columns of a chart, x first: x counts the points offered, from 1. Past
  // MAX_CHART_POINTS only every other point is kept, then every fourth, and
  // so on, so that a long run stays light.
  function thinnedColumns(count) {
    let columns = [];
    let stride = 1;
    let offered = 0;
    const reset = () => {
      columns = Array.from({ length: count + 1 }, () => []);
      stride = 1;
      offered = 0;
    };
    reset();
    return {
      reset,
      data: () => columns,
      offered: () => offered,
      push(values) {
        offered++;
        if (offered % stride !== 0) return;
        columns[0].push(offered);
        values.forEach((value, i) => columns[i + 1].push(value));
        if (columns[0].length > MAX_CHART_POINTS) {
          stride *= 2;
          const xs = columns[0];
          columns = columns.map((column) => column.filter((_, i) => xs[i] % stride === 0));
        }
      },
    };
  }

  function makeCharts(styles) {
    const colourOf = {};
    for (const s of styles) colourOf[s.name] = s.colour;
    const strategyNames = strategies.map((s) => s.name);
    const living = thinnedColumns(strategies.length);
    const census = thinnedColumns(2 * censusClasses.length);
    let dirty = false;
    let lastDraw = 0;

    const size = (element) => ({ width: Math.max(200, element.clientWidth), height: 220 });
    const livingElement = $("living-chart");
    const censusElement = $("census-chart");
    const livingChart = new uPlot({
      ...size(livingElement),
      scales: { x: { time: false } },
      legend: { live: false },
      axes: [{ label: "rounds run", incrs: WHOLE_STEPS }, { label: "living" }],
      series: [{ label: "round" }].concat(strategyNames.map((name) => ({
        label: name, stroke: colourOf[name], width: 1.5, points: { show: false },
      }))),
    }, living.data(), livingElement);
    const censusSeries = [{ label: "generation" }];
    for (const { name } of censusClasses) {
      censusSeries.push({ label: name + ", start", stroke: colourOf[name], dash: [5, 4], width: 1.5 });
      censusSeries.push({ label: name + ", alive at the end", stroke: colourOf[name], width: 2 });
    }
    const censusChart = new uPlot({
      ...size(censusElement),
      scales: { x: { time: false } },
      legend: { live: false },
      axes: [{ label: "generation", incrs: WHOLE_STEPS }, { label: "hunters" }],
      series: censusSeries,
    }, census.data(), censusElement);

    return {
      reset() {
        living.reset();
        census.reset();
        dirty = true;
      },
      // The living of the next round.
      addRound(counts) {
        living.push(counts);
        dirty = true;
      },
      generations: () => census.offered(),
      // A closed generation's census columns: of each class, its number at the
      // start and its living at the end.
      addGeneration(columns) {
        census.push(censusClasses.flatMap((c) => [columns[c.start], columns[c.alive]]));
        dirty = true;
      },
      // At most ten times a second while a run plays; at once when stepped.
      draw() {
        const now = performance.now();
        if (!dirty || (timer !== null && now - lastDraw < 100)) return;
        livingChart.setData(living.data());
        censusChart.setData(census.data());
        dirty = false;
        lastDraw = now;
      },
      resize() {
        livingChart.setSize(size(livingElement));
        censusChart.setSize(size(censusElement));
      },
    };
  }

  // ---- Export and the link -------------------------------------------------

  function fragmentOf(runValuesNow, seed) {
    return "#" + names.map((name, i) => name + "=" + runValuesNow[i]).join("&") + "&seed=" + seed;
  }

  function updateExports() {
    const fragment = fragmentOf(runValues, runSeed);
    if (window.location.hash !== fragment) history.replaceState(null, "", fragment);
    $("link").value = window.location.href;
    $("replay-command").textContent = "hunters --seed " + runSeed + " < answers.txt";
  }

  function download(fileName, text, type) {
    const url = URL.createObjectURL(new Blob([text], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  // Reads a link's fragment: the parameters by name and the seed. Missing
  // names keep their defaults, brought inside the bounds that the link's
  // world sets; an unknown name, a value that is not a whole number, or one
  // out of bounds refuses the link.
  function fromFragment(hash) {
    const given = {};
    let seed = DEFAULT_SEED;
    const fields = new URLSearchParams(hash.replace(/^#/, ""));
    for (const [name, text] of fields) {
      if (!/^-?\d+$/.test(text)) return { problem: name + "=" + text + " is not a whole number" };
      if (name === "seed") {
        if (Number(text) > MAX_SEED) return { problem: "seed must be 0 to " + MAX_SEED };
        seed = Number(text);
      } else if (names.includes(name)) {
        given[name] = Number(text);
      } else {
        return { problem: "there is no parameter called " + name };
      }
    }
    // In the dialogue's order, each value's bounds set by those before it.
    const chosen = [];
    for (let i = 0; i < names.length; i++) {
      const name = names[i];
      const range = model.bounds(i, chosen);
      const value = name in given ? given[name]
        : Math.min(range.highest, Math.max(range.lowest, defaults[name]));
      if (value > 2147483647 || value < -2147483648) {
        return { problem: name + "=" + value + " is past the 32-bit whole numbers the model takes" };
      }
      // The values before it are in bounds, so this one is the first refused.
      if (value < range.lowest || value > range.highest) {
        return { problem: model.refusal(chosen.concat([value])) };
      }
      chosen.push(value);
    }
    return { wanted: Object.fromEntries(names.map((name, i) => [name, chosen[i]])), seed };
  }

  function openFragment(hash) {
    const link = hash && hash !== "#" ? fromFragment(hash) : { wanted: defaults, seed: DEFAULT_SEED };
    if (link.problem) {
      say("The link was refused: " + link.problem + ". The explorer opened on its own defaults.");
      show(defaults, DEFAULT_SEED);
    } else {
      say("");
      show(link.wanted, link.seed);
    }
    setUp();
  }

  // ---- Start ---------------------------------------------------------------

  function start(loaded) {
    model = loaded;
    const parameters = model.parameters();
    names = parameters.map((p) => p.name);
    labels = Object.fromEntries(parameters.map((p) => [p.name, p.label]));
    defaults = Object.fromEntries(parameters.map((p) => [p.name, p.pageDefault]));
    strategies = model.strategies();
    censusClasses = model.censusClasses();
    // The map's script lists the strategies as the run page writes them; here
    // the model's own list takes their place, so that the map and its labels
    // follow the model.
    MapView.STRATEGIES.splice(0, MapView.STRATEGIES.length, ...strategies);
    const styles = model.squareStyles();
    for (const s of styles) document.documentElement.style.setProperty("--" + s.name, s.colour);
    buildControls();
    map = MapView.create($("map"), view);
    charts = makeCharts(styles);

    setUpButton.addEventListener("click", () => {
      say("");
      setUp();
    });
    playButton.addEventListener("click", toggle);
    $("step").addEventListener("click", stepOnce);
    speed.addEventListener("change", () => {
      if (timer !== null) play();
    });
    seedInput.addEventListener("change", markStale);
    $("new-seed").addEventListener("click", () => {
      seedInput.value = String(crypto.getRandomValues(new Uint32Array(1))[0]);
      markStale();
    });
    $("parameters").addEventListener("submit", (event) => {
      event.preventDefault();
      setUp();
    });
    $("export-census").addEventListener("click", () =>
      download("hunters-census-seed-" + runSeed + ".csv", run.censusTable(), "text/csv"));
    $("export-answers").addEventListener("click", () =>
      download("answers.txt", run.answers(), "text/plain"));
    $("copy-link").addEventListener("click", () => {
      const link = $("link");
      link.select();
      if (navigator.clipboard) navigator.clipboard.writeText(link.value).catch(() => {});
    });

    // Caught before any control sees them, except in the fields one types in.
    const KEYS = { " ": toggle, ArrowRight: stepOnce, ArrowDown: stepOnce };
    document.addEventListener("keydown", (event) => {
      const action = KEYS[event.key];
      const typing = event.target instanceof HTMLInputElement || event.target === speed;
      if (!action || typing || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      if (!event.repeat || event.key !== " ") action();
    }, true);
    window.addEventListener("resize", () => {
      if (runValues) map.layOut(runValues[0], runValues[1]);
      charts.resize();
      if (run) render();
    });
    window.addEventListener("hashchange", () => {
      if (runValues && window.location.hash === fragmentOf(runValues, runSeed)) return;
      openFragment(window.location.hash);
    });

    openFragment(window.location.hash);
    window.explorer = {
      setUp,
      step: () => {
        const ran = stepRound();
        render();
        return ran;
      },
      state,
      // Up to `rounds` rounds with no map drawn, as fast as it goes; the rounds run.
      advance: (rounds) => {
        if ((stale || run === null) && !setUp()) return 0;
        if (kept()) return 0;
        const ran = run.steps(rounds);
        collect();
        return ran;
      },
      // The controls' values by name, and the seed, for tools that set them.
      settings: () => Object.assign(Object.fromEntries(names.map((n, i) => [n, values()[i]])),
        { seed: readSeed() }),
    };
    document.body.dataset.ready = "true";
  }

  Hunters().then(start);
})();
