// The explorer: the model, compiled to WebAssembly, run a round at a time
// beside its controls, its map, its inspector and its charts, back and forth
// in time, and beside a second world when comparing. window.explorer gives
// tests and other tools the same run.
"use strict";
(function () {
  const DEFAULT_SEED = 1;
  // Parameters with a narrow range get a slider beside their number.
  const SLIDERS = new Set(["width", "height", "hunters", "food_cells"]);
  const MAX_SEED = 4294967295;
  const MAX_WHOLE = 2147483647;
  // The speed slider's last notch: as fast as it goes.
  const FASTEST = 61;
  // Whole steps only on the x axes: rounds and generations.
  const WHOLE_STEPS = [1, 2, 5, 10, 20, 50, 100, 200, 500, 1e3, 2e3, 5e3, 1e4, 2e4, 5e4, 1e5, 2e5, 5e5,
    1e6, 2e6, 5e6, 1e7, 2e7, 5e7, 1e8, 2e8, 5e8, 1e9, 2e9];
  const MAX_CHART_POINTS = 20000;  // past this a chart keeps every other point
  const SLICE_MS = 12;  // the model's share of a frame when it runs as fast as it goes
  const ROUNDS_PER_ADVANCE = 4096;  // advance() hands the charts their rounds this many at a time
  // The experiments of "Things to try": the parameters each sets, and the question.
  const TRIES = [
    { title: "Free attacks", link: "attack_cost=0",
      question: "When attacking costs nothing, how many generations do the sharers last?" },
    { title: "A cost of 4", link: "attack_cost=4",
      question: "With a dearer attack, which strategy holds the most hunters at the end?" },
    { title: "Scarce food", link: "food_cells=40",
      question: "With a fifth of the food, do the hoarders or the sharers survive better?" },
    { title: "Long vision", link: "vision=12",
      question: "When hunters see three times as far, do they meet more often? Watch the meetings chart." },
    { title: "A head start for sharing", link: "share_offset=6",
      question: "Sharing starts ahead: does it keep its lead, or do the attackers catch up?" },
    { title: "Free attacks beside dear ones", link: "attack_cost=0", compare: "attack_cost=6",
      question: "Side by side, same seed: when do the two worlds part ways?" },
  ];

  const $ = (id) => document.getElementById(id);
  const message = $("message");
  const boundsNote = $("bounds-note");
  const seedInput = $("seed");
  const runState = $("run-state");
  const playButton = $("play");
  const setUpButton = $("set-up");
  const speed = $("speed");
  const timeline = $("timeline");
  const view = document.querySelector(".view");

  let model = null;
  let names = [];
  let labels = {};  // by name: what the page calls each parameter
  let defaults = {};  // by name: the run the page opens on
  let strategies = [];  // the model's, in its order: {name, symbol}
  let censusClasses = [];  // {name, start, alive}: the positions of its census columns
  let censusColumns = [];  // the census table's measures, in order
  let roundColumns = [];  // the rounds table's measures, in order
  let colourOf = {};  // by strategy's name and "food": the model's colours
  const inputs = {};  // name -> {number, slider, row, said}
  let first = null;  // the world on show
  let second = null;  // the world compared with it, or null
  let compareChanges = {};  // by name: the second world's values that differ
  let stale = false;
  let timer = null;
  let charts = null;
  let selected = null;  // the square inspected: {x, y}

  function say(text) {
    message.textContent = text;
    message.hidden = !text;
  }

  // A script's argument must be a whole number in range, or it throws.
  function whole(what, value, lowest = 0, highest = MAX_WHOLE) {
    if (typeof value !== "number" || !Number.isInteger(value)) {
      throw new TypeError(what + " must be a whole number, not " + String(value));
    }
    if (value < lowest || value > highest) {
      throw new RangeError(what + " must be " + lowest + " to " + highest + ", not " + value);
    }
    return value;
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
      // What a move of this control did to the others, said beside it.
      const said = document.createElement("p");
      said.className = "said";
      said.id = "said-" + name;
      said.setAttribute("aria-live", "polite");
      row.appendChild(said);
      number.addEventListener("change", () => changed(name));
      inputs[name] = { number, slider, row, said };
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
  // out of bounds to the nearest one and saying why, beside the control moved.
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
    if (movedName !== null) {
      boundsNote.textContent = notes.join("; ");
      for (const name of names) inputs[name].said.textContent = "";
      if (movedName in inputs) inputs[movedName].said.textContent = notes.join("; ");
    }
    return notes;
  }

  function readSeed() {
    const text = seedInput.value.trim();
    const seed = Number(text);
    const runSeed = first ? first.seed : DEFAULT_SEED;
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
    stale = first === null || readSeed() !== first.seed || now.some((value, i) => value !== first.values[i]);
    names.forEach((name, i) => {
      inputs[name].row.classList.toggle("changed", first !== null && now[i] !== first.values[i]);
    });
    setUpButton.classList.toggle("wanted", stale);
    view.dataset.stale = String(stale);
    if (stale) pause();
    describeRun();
  }

  // ---- The worlds ----------------------------------------------------------

  // One world on show: its run, the values and seed it was set up with, its
  // map and the label under it.
  function makeWorld(valuesNow, seed, canvas, labelElement) {
    const world = {
      run: new model.Run(valuesNow, seed), values: valuesNow, seed,
      map: MapView.create(canvas, canvas.closest(".world")), canvas, label: labelElement,
    };
    world.map.layOut(valuesNow[0], valuesNow[1]);
    return world;
  }

  // The second world's values: the first's with the changes, each in its bounds.
  function secondValues(firstValues, changes = compareChanges) {
    const chosen = [];
    for (let i = 0; i < names.length; i++) {
      const wanted = names[i] in changes ? changes[names[i]] : firstValues[i];
      const range = model.bounds(i, chosen);
      if (wanted < range.lowest || wanted > range.highest) {
        return { problem: model.refusal(chosen.concat([wanted])) };
      }
      chosen.push(wanted);
    }
    return { values: chosen };
  }

  function setUp() {
    pause();
    const current = values();
    const refusal = model.refusal(current);
    if (refusal) {
      say("Not set up: " + refusal + ".");
      return false;
    }
    const seed = readSeed();
    let secondSet = null;
    if (Object.keys(compareChanges).length > 0) {
      secondSet = secondValues(current);
      if (secondSet.problem) {
        say("Not set up: in the second world, " + secondSet.problem + ".");
        return false;
      }
    }
    if (first !== null) first.run.delete();
    if (second !== null) second.run.delete();
    first = makeWorld(current, seed, $("map"), $("frame-label"));
    second = secondSet ? makeWorld(secondSet.values, seed, $("second-map"), $("second-label")) : null;
    showComparing();
    stale = false;
    setUpButton.classList.remove("wanted");
    view.dataset.stale = "false";
    for (const name of names) inputs[name].row.classList.remove("changed");
    if (selected && (selected.x >= current[0] || selected.y >= current[1])) selected = null;
    charts.reset();
    render();
    updateExports();
    return true;
  }

  function showComparing() {
    const comparing = second !== null;
    $("second-world").hidden = !comparing;
    $("first-name").hidden = !comparing;
    $("second-name").textContent = comparing ? "The second world: " + changesText(compareChanges) : "";
    view.classList.toggle("comparing", comparing);
    // Two maps share the row: each lays out in its own half.
    if (first) first.map.layOut(first.values[0], first.values[1]);
    if (second) second.map.layOut(second.values[0], second.values[1]);
    charts.showCompared(comparing);
  }

  const changesText = (changes) => Object.entries(changes).map(([n, v]) => n + "=" + v).join("&");

  // The run has gone as far as the page keeps, before its end.
  const atLimit = () => first.run.atLimit();

  // One round in each world; false, doing nothing, once the first is over.
  function stepRound() {
    if (stale || first === null) {
      if (!setUp()) return false;
    }
    const ran = first.run.step();
    if (ran && second !== null) second.run.goTo(first.run.position());
    if (ran) collect();
    return ran;
  }

  // Hands the rounds and generations run past the frontier to the charts.
  function collect() {
    charts.addRounds(first.run.takeRoundFacts(), false);
    for (let g = charts.generations(); g < first.run.censusCount(); g++) charts.addGeneration(first.run.census(g));
    if (second !== null) charts.addRounds(second.run.takeRoundFacts(), true);
  }

  // Goes to the map after `position` rounds, both worlds in lockstep.
  function goToPosition(position) {
    const reached = first.run.goTo(position);
    if (second !== null) second.run.goTo(first.run.position());
    collect();
    return reached;
  }

  function stateOf(world) {
    const rows = world.run.rows().split("\n");
    rows.pop();
    const counts = world.run.living();
    const living = {};
    strategies.forEach((s, i) => { living[s.name] = counts[i]; });
    return { generation: world.run.generation(), round: world.run.round(), rows, living,
      over: world.run.over(), position: world.run.position() };
  }

  const state = () => (first === null ? null : stateOf(first));

  function describeRun() {
    if (first === null) {
      runState.textContent = "";
    } else if (stale) {
      runState.textContent = "The settings changed: set up, play or step to start a new run with them.";
    } else if (atLimit()) {
      runState.textContent = "Stopped after generation " + first.run.generation() + ": the explorer keeps " +
        "the census of at most a million generations. hunters-lab runs longer ones.";
    } else if (first.run.over()) {
      const count = first.run.censusCount();
      const last = count > 0 ? first.run.census(count - 1) : null;
      const survivors = last ? censusClasses.reduce((sum, c) => sum + last[c.alive], 0) : 0;
      runState.textContent = survivors === 0
        ? "The run is over: nobody survived generation " + first.run.generation() + "."
        : "The run is over: all " + first.run.generation() + " generations ran.";
    } else if (first.run.position() < first.run.frontier()) {
      runState.textContent = "Seed " + first.seed + ". Back in time: play or step to go on as the run went.";
    } else {
      runState.textContent = "Seed " + first.seed + ".";
    }
    runState.classList.toggle("stale", stale && first !== null);
  }

  function drawWorld(world) {
    const now = stateOf(world);
    world.map.draw(now.rows);
    world.label.innerHTML = MapView.where(now.generation, now.round) + "<br>" + MapView.livingHtml(now.living);
    return now;
  }

  function render() {
    const now = drawWorld(first);
    if (second !== null) drawWorld(second);
    markSelected();
    view.dataset.generation = String(now.generation);
    view.dataset.round = String(now.round);
    view.dataset.position = String(now.position);
    showTimeline();
    describeRun();
    inspect();
    charts.draw();
  }

  // One render at the next frame for any number of calls before it: a script
  // that advances in small steps pays for no map it cannot see.
  let renderWanted = false;
  function renderSoon() {
    if (renderWanted) return;
    renderWanted = true;
    requestAnimationFrame(() => {
      renderWanted = false;
      if (first !== null) render();
    });
  }

  function showTimeline() {
    const position = first.run.position();
    const frontier = first.run.frontier();
    timeline.max = String(frontier);
    timeline.value = String(position);
    const rounds = first.values[names.indexOf("rounds")];
    const far = frontier === 0 ? "the start" : MapView.where(Math.ceil(frontier / rounds),
      frontier - (Math.ceil(frontier / rounds) - 1) * rounds).toLowerCase();
    $("timeline-words").textContent = position + " of " + frontier + " rounds run (so far: " + far + ")";
    $("back").disabled = position === 0;
  }

  // ---- Inspector -----------------------------------------------------------

  const escapeHtml = (text) => String(text).replace(/[&<>"]/g, (c) => "&#" + c.charCodeAt(0) + ";");

  // The square inspected, in the run on show: a hunter, food or nothing.
  function squareAt(x, y) {
    const square = first.run.squareAt(x, y);
    return Object.assign({ x, y }, square);
  }

  function inspect() {
    const box = $("inspector-text");
    if (first === null || selected === null) return;
    const square = squareAt(selected.x, selected.y);
    let html = "<p><b>Square " + selected.x + ", " + selected.y + "</b> (column, row from 0) at " +
      MapView.where(first.run.generation(), first.run.round()).toLowerCase() + "</p>";
    if (square.kind === "empty") {
      html += "<p>Nothing stands here.</p>";
    } else if (square.kind === "food") {
      html += '<p><b class="swatch" style="background:var(--food)">+</b> Food: ' + square.food + "</p>";
    } else {
      const h = square.hunter;
      const symbol = strategies.find((s) => s.name === h.strategy).symbol;
      html += '<p><b class="swatch" style="background:var(--' + h.strategy + ')">' + symbol + "</b> Hunter " +
        h.id + ", <b>" + h.strategy + "</b></p><dl class=\"facts\">" +
        "<dt>Food</dt><dd data-fact=\"food\">" + h.food + "</dd>" +
        "<dt>Power</dt><dd data-fact=\"power\">" + h.power + "</dd>" +
        "<dt>Scores</dt><dd data-fact=\"scores\">attack " + h.scores.attack + ", share " + h.scores.share +
        ", hoard " + h.scores.hoard + "</dd></dl>";
      if (h.met.length === 0) {
        html += "<p>It met nobody this round.</p>";
      } else {
        html += "<p>This round it met:</p><ul class=\"met\">" + h.met.map((m) => {
          const result = m.outcome === "fight" ? (m.won ? "a fight, won" : "a fight, lost")
            : m.outcome === "sharing" ? "both shared" : "nothing happened";
          return "<li>hunter " + m.with + " (acting " + m.otherStance + ", power " + m.otherPower +
            "), itself acting " + m.stance + ": " + result + "; its food " + m.foodBefore + " → " + m.foodAfter +
            "</li>";
        }).join("") + "</ul>";
      }
    }
    box.innerHTML = html;
  }

  function select(x, y) {
    selected = { x, y };
    render();
  }

  // A frame round the square inspected, over the map.
  function markSelected() {
    if (selected === null) return;
    const canvas = first.canvas;
    const square = canvas.clientWidth / first.values[0];
    const context = canvas.getContext("2d");
    context.strokeStyle = "#ffffff";
    context.lineWidth = 2;
    context.strokeRect(selected.x * square + 1, selected.y * square + 1, square - 2, square - 2);
  }

  function squareOfClick(event) {
    const rect = first.canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - rect.left) / (rect.width / first.values[0]));
    const y = Math.floor((event.clientY - rect.top) / (rect.height / first.values[1]));
    return { x: Math.min(first.values[0] - 1, Math.max(0, x)), y: Math.min(first.values[1] - 1, Math.max(0, y)) };
  }

  // ---- Play, pause, step, back ---------------------------------------------

  function pause() {
    if (timer !== null) {
      clearTimeout(timer);
      cancelAnimationFrame(timer);
    }
    timer = null;
    playButton.innerHTML = "&#9654; Play";
    view.dataset.playing = "false";
  }

  const fast = () => Number(speed.value) >= FASTEST;

  function play() {
    if (stale || first === null || first.run.over() || atLimit()) {
      if (!setUp()) return;
    }
    pause();
    playButton.innerHTML = "&#10074;&#10074; Pause";
    view.dataset.playing = "true";
    if (fast()) timer = requestAnimationFrame(runSlice);
    else timer = setTimeout(tick, 0);
  }

  function tick() {
    const ran = stepRound();
    render();
    if (!ran || first.run.over() || atLimit()) pause();
    else timer = setTimeout(tick, 1000 / Number(speed.value));
  }

  // As fast as it goes: rounds for a slice of each frame, then one map, so
  // that the page keeps answering.
  let roundsPerCall = 1;
  function runSlice() {
    const start = performance.now();
    while (performance.now() - start < SLICE_MS && !first.run.over() && !atLimit()) {
      const began = performance.now();
      advanceBy(roundsPerCall);
      if (performance.now() - began < 2) roundsPerCall = Math.min(roundsPerCall * 2, 4096);
    }
    render();
    if (first.run.over() || atLimit()) pause();
    else timer = requestAnimationFrame(runSlice);
  }

  // Up to `rounds` rounds in each world, the charts fed as they go.
  function advanceBy(rounds) {
    let ran = 0;
    while (ran < rounds) {
      const now = first.run.steps(Math.min(ROUNDS_PER_ADVANCE, rounds - ran));
      if (now === 0) break;
      ran += now;
      if (second !== null) second.run.goTo(first.run.position());
      collect();
    }
    return ran;
  }

  const toggle = () => (timer === null ? play() : pause());
  function stepOnce() {
    pause();
    stepRound();
    render();
  }
  function backOnce() {
    pause();
    if (first === null || stale || first.run.position() === 0) return;
    goToPosition(first.run.position() - 1);
    render();
  }

  function showSpeed() {
    $("speed-words").textContent = fast() ? "as fast as it goes"
      : speed.value + (speed.value === "1" ? " map a second" : " maps a second");
  }

  // ---- Charts --------------------------------------------------------------

  // The columns of a chart's source, x first: x counts the points offered,
  // from 1. Past MAX_CHART_POINTS only every other point is kept, then every
  // fourth, and so on, so that a long run stays light.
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
      push(valuesNow) {
        offered++;
        if (offered % stride !== 0) return;
        columns[0].push(offered);
        for (let i = 0; i < count; i++) columns[i + 1].push(valuesNow[i]);
        if (columns[0].length > MAX_CHART_POINTS) {
          stride *= 2;
          const xs = columns[0];
          columns = columns.map((column) => column.filter((_, i) => xs[i] % stride === 0));
        }
      },
      // The points up to x = `last`.
      upTo(last) {
        const xs = columns[0];
        let end = xs.length;
        while (end > 0 && xs[end - 1] > last) end--;
        return end === xs.length ? columns : columns.map((column) => column.slice(0, end));
      },
    };
  }

  // The charts one may choose: each one's title, its source (the rounds
  // table's measures, or the census table's), its x axis, and its series.
  function chartDefinitions() {
    const column = (list, name) => list.indexOf(name);
    const alive = strategies.map((s) => ({ label: s.name, colour: colourOf[s.name],
      value: ((c) => (row) => row[c])(column(roundColumns, "alive_" + s.name)) }));
    const aliveColumns = strategies.map((s) => column(roundColumns, "alive_" + s.name));
    const total = (row) => aliveColumns.reduce((sum, c) => sum + row[c], 0);
    const fromRound = (name, label, colour, dash) => ({ label, colour, dash,
      value: ((c) => (row) => row[c])(column(roundColumns, name)) });
    const fromCensus = (c, label, colour, dash) => ({ label, colour, dash, value: (row) => row[c] });
    const meetingColours = [colourOf.attacking, colourOf.sharing, colourOf.undecided];
    return [
      { id: "living", title: "The living by strategy, round by round", source: "rounds",
        x: "rounds run", y: "living", series: alive },
      { id: "census", title: "The census by generation: at the start (dashed) and alive at the end",
        source: "census", x: "generation", y: "hunters",
        series: censusClasses.flatMap((c) => [
          fromCensus(c.start, c.name + ", start", colourOf[c.name], [5, 4]),
          fromCensus(c.alive, c.name + ", alive at the end", colourOf[c.name])]) },
      { id: "shares", title: "The shares of the living, round by round", source: "rounds",
        x: "rounds run", y: "share", series: strategies.map((s, i) => ({ label: s.name, colour: colourOf[s.name],
          value: (row) => (total(row) === 0 ? null : row[aliveColumns[i]] / total(row)) })) },
      { id: "meetings", title: "Meetings by outcome, round by round", source: "rounds",
        x: "rounds run", y: "meetings", series: ["fight", "sharing", "nothing"].map((o, i) =>
          fromRound("meetings_" + o, o, meetingColours[i])) },
      { id: "food", title: "Food on the grid and held by the living, round by round", source: "rounds",
        x: "rounds run", y: "food", series: [fromRound("food_on_grid", "on the grid", colourOf.food, [5, 4]),
          fromRound("food_held", "held", colourOf.food)] },
      { id: "power", title: "Mean power by generation, at the end", source: "census", x: "generation",
        y: "power", series: censusClasses.map((c) => fromCensus(column(censusColumns, "avg_power_" + c.name),
          c.name, colourOf[c.name])).concat([fromCensus(column(censusColumns, "avg_power"), "all",
          colourOf.undecided, [2, 3])]) },
      { id: "compared", title: "The living of both worlds: this one (dashed), the second (solid)",
        source: "both", x: "rounds run", y: "living",
        series: strategies.flatMap((s) => [
          { label: s.name + ", this world", colour: colourOf[s.name], dash: [5, 4], world: 0,
            value: ((c) => (row) => row[c])(column(roundColumns, "alive_" + s.name)) },
          { label: s.name + ", second world", colour: colourOf[s.name], world: 1,
            value: ((c) => (row) => row[c])(column(roundColumns, "alive_" + s.name)) }]) },
    ];
  }

  function makeCharts() {
    const definitions = chartDefinitions();
    const rounds = [thinnedColumns(roundColumns.length), thinnedColumns(roundColumns.length)];
    const census = thinnedColumns(censusColumns.length);
    const shown = new Map();  // id -> {definition, chart, element}
    const wanted = new Set(["living", "census"]);
    let compared = false;
    let lastDraw = 0;
    const choice = $("chart-choice");
    const list = $("chart-list");
    const boxes = {};

    for (const definition of definitions) {
      const label = document.createElement("label");
      const box = document.createElement("input");
      box.type = "checkbox";
      box.value = definition.id;
      box.id = "chart-" + definition.id;
      box.checked = wanted.has(definition.id);
      box.addEventListener("change", () => choose(definition.id, box.checked));
      label.append(box, " " + definition.title.replace(/[,:].*$/, ""));
      label.title = definition.title;
      if (definition.source === "both") label.hidden = true;
      boxes[definition.id] = { box, label };
      choice.appendChild(label);
    }

    const size = (element) => ({ width: Math.max(200, element.clientWidth), height: 160 });

    // A source's rows, as the measures of each point, up to the map on show.
    function rowsOf(columns, last) {
      const data = columns.upTo(last);
      const rows = [];
      for (let i = 0; i < data[0].length; i++) rows.push(data.map((c) => c[i]).slice(1));
      return { xs: data[0], rows };
    }

    function dataOf(definition) {
      const position = first ? first.run.position() : 0;
      if (definition.source === "census") {
        const { xs, rows } = rowsOf(census, first ? first.run.censusCount() : 0);
        return [xs].concat(definition.series.map((s) => rows.map(s.value)));
      }
      if (definition.source === "rounds") {
        const { xs, rows } = rowsOf(rounds[0], position);
        return [xs].concat(definition.series.map((s) => rows.map(s.value)));
      }
      // Both worlds: the longer one's rounds, the shorter one's gaps left empty.
      const both = [rowsOf(rounds[0], position), rowsOf(rounds[1], position)];
      const xs = both[0].xs.length >= both[1].xs.length ? both[0].xs : both[1].xs;
      return [xs].concat(definition.series.map((s) => {
        const byX = new Map(both[s.world].xs.map((x, i) => [x, both[s.world].rows[i]]));
        return xs.map((x) => (byX.has(x) ? s.value(byX.get(x)) : null));
      }));
    }

    function create(definition) {
      const figure = document.createElement("figure");
      figure.id = "figure-" + definition.id;
      figure.dataset.chart = definition.id;
      const caption = document.createElement("figcaption");
      caption.textContent = definition.title;
      const element = document.createElement("div");
      element.className = "chart";
      figure.append(caption, element);
      // In the order of the definitions, whatever the order chosen.
      const after = definitions.slice(definitions.indexOf(definition) + 1)
        .map((d) => shown.get(d.id)).find((s) => s);
      list.insertBefore(figure, after ? after.figure : null);
      const chart = new uPlot({
        ...size(element),
        scales: { x: { time: false } },
        legend: { live: false },
        axes: [{ label: definition.x, incrs: WHOLE_STEPS }, { label: definition.y }],
        series: [{ label: definition.x }].concat(definition.series.map((s) => ({
          label: s.label, stroke: s.colour, width: s.dash ? 1.5 : 2, dash: s.dash, points: { show: false },
        }))),
      }, dataOf(definition), element);
      shown.set(definition.id, { definition, chart, element, figure });
    }

    function choose(id, on) {
      if (on) wanted.add(id);
      else wanted.delete(id);
      boxes[id].box.checked = on;
      arrange();
    }

    // The charts wanted and possible now are on show, the others gone.
    function arrange() {
      for (const definition of definitions) {
        const possible = definition.source !== "both" || compared;
        const on = wanted.has(definition.id) && possible;
        const current = shown.get(definition.id);
        if (on && !current) create(definition);
        if (!on && current) {
          current.chart.destroy();
          current.figure.remove();
          shown.delete(definition.id);
        }
      }
    }

    return {
      reset() {
        for (const r of rounds) r.reset();
        census.reset();
      },
      // Rounds' facts, flat: the rounds table's measures of each round in turn.
      addRounds(flat, ofSecond) {
        const width = roundColumns.length;
        const target = rounds[ofSecond ? 1 : 0];
        for (let i = 0; i < flat.length; i += width) target.push(flat.subarray(i, i + width));
      },
      generations: () => census.offered(),
      addGeneration(columns) {
        census.push(columns);
      },
      showCompared(on) {
        compared = on;
        boxes.compared.label.hidden = !on;
        if (on) wanted.add("compared");
        boxes.compared.box.checked = wanted.has("compared");
        arrange();
      },
      choose,
      ids: () => definitions.map((d) => d.id),
      shownIds: () => [...shown.keys()],
      // What a chart draws now: its x values, then each series'.
      data(id) {
        const current = shown.get(id);
        return current ? current.chart.data : null;
      },
      labels(id) {
        const current = shown.get(id);
        return current ? current.definition.series.map((s) => s.label) : null;
      },
      // At most ten times a second while a run plays; at once otherwise, as
      // going back shows fewer points of the same data.
      draw() {
        const now = performance.now();
        if (timer !== null && now - lastDraw < 100) return;
        for (const { definition, chart } of shown.values()) chart.setData(dataOf(definition));
        lastDraw = now;
      },
      resize() {
        for (const { chart, element } of shown.values()) chart.setSize(size(element));
      },
      arrange,
    };
  }

  // ---- Export and the link -------------------------------------------------

  function fragmentOf(world) {
    let text = "#" + names.map((name, i) => name + "=" + world.values[i]).join("&") + "&seed=" + world.seed;
    if (second !== null) text += "&compare=" + encodeURIComponent(changesText(compareChanges));
    return text;
  }

  function updateExports() {
    const fragment = fragmentOf(first);
    if (window.location.hash !== fragment) history.replaceState(null, "", fragment);
    $("link").value = window.location.href;
    $("replay-command").textContent = "hunters --seed " + first.seed + " < answers.txt";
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

  // The second world's changes, "name=value&...": by name, or a problem.
  function parseChanges(text) {
    const changes = {};
    for (const part of text.split(/[&\s,;]+/).filter((p) => p !== "")) {
      const match = /^([a-z_]+)=(-?\d+)$/.exec(part);
      if (!match) return { problem: part + " is not name=whole number" };
      if (!names.includes(match[1])) return { problem: "there is no parameter called " + match[1] };
      const value = Number(match[2]);
      if (value > MAX_WHOLE || value < -MAX_WHOLE - 1) {
        return { problem: part + " is past the 32-bit whole numbers the model takes" };
      }
      changes[match[1]] = value;
    }
    return { changes };
  }

  // Reads a link's fragment: the parameters by name, the seed and the second
  // world's changes. Missing names keep their defaults, brought inside the
  // bounds that the link's world sets; an unknown name, a value that is not a
  // whole number, or one out of bounds refuses the link.
  function fromFragment(hash) {
    const given = {};
    let seed = DEFAULT_SEED;
    let changes = {};
    const fields = new URLSearchParams(hash.replace(/^#/, ""));
    for (const [name, text] of fields) {
      if (name === "compare") {
        const parsed = parseChanges(text);
        if (parsed.problem) return { problem: "compare: " + parsed.problem };
        changes = parsed.changes;
        continue;
      }
      if (!/^-?\d+$/.test(text)) return { problem: name + "=" + text + " is not a whole number" };
      if (name === "seed") {
        if (!/^\d+$/.test(text) || Number(text) > MAX_SEED) return { problem: "seed must be 0 to " + MAX_SEED };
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
      if (value > MAX_WHOLE || value < -MAX_WHOLE - 1) {
        return { problem: name + "=" + value + " is past the 32-bit whole numbers the model takes" };
      }
      // The values before it are in bounds, so this one is the first refused.
      if (value < range.lowest || value > range.highest) {
        return { problem: model.refusal(chosen.concat([value])) };
      }
      chosen.push(value);
    }
    return { wanted: Object.fromEntries(names.map((name, i) => [name, chosen[i]])), seed, changes };
  }

  function openFragment(hash) {
    const link = hash && hash !== "#" ? fromFragment(hash) : { wanted: defaults, seed: DEFAULT_SEED, changes: {} };
    if (link.problem) {
      say("The link was refused: " + link.problem + ". The explorer opened on its own defaults.");
      compareChanges = {};
      show(defaults, DEFAULT_SEED);
    } else {
      say("");
      compareChanges = link.changes;
      show(link.wanted, link.seed);
    }
    $("compare-changes").value = changesText(compareChanges);
    if (Object.keys(compareChanges).length > 0) openPanel("compare", true);
    setUp();
  }

  // ---- Panels: about, things to try, compare -------------------------------

  function openPanel(id, open) {
    $(id).hidden = !open;
    $("show-" + (id === "tries" ? "tries" : id)).setAttribute("aria-expanded", String(open));
  }

  function buildTries() {
    const list = $("try-list");
    for (const t of TRIES) {
      const item = document.createElement("li");
      const link = document.createElement("a");
      link.href = "#" + t.link + (t.compare ? "&compare=" + encodeURIComponent(t.compare) : "");
      link.textContent = t.title;
      const words = document.createElement("span");
      words.textContent = " (" + t.link.replace(/&/g, ", ") + (t.compare ? "; the second world " + t.compare : "") +
        "): " + t.question;
      item.append(link, words);
      list.appendChild(item);
    }
  }

  // Compares with a second world: `changes` by name; an empty set stops comparing.
  function compare(changes) {
    for (const [name, value] of Object.entries(changes)) {
      if (!names.includes(name)) throw new RangeError("there is no parameter called " + name);
      whole(name, value, -MAX_WHOLE - 1, MAX_WHOLE);
    }
    const wanted = secondValues(values(), changes);
    if (wanted.problem) throw new RangeError("in the second world, " + wanted.problem);
    compareChanges = Object.assign({}, changes);
    $("compare-changes").value = changesText(compareChanges);
    setUp();
    return true;
  }

  // ---- The scripting interface ---------------------------------------------

  // Sets a parameter, or the seed, as its control would: a dependent bound
  // moves the values after it, and the run on show becomes stale.
  function setValue(name, value) {
    if (name === "seed") {
      whole("seed", value, 0, MAX_SEED);
      seedInput.value = String(value);
      boundsNote.textContent = "";
      markStale();
      return get();
    }
    const i = names.indexOf(name);
    if (i < 0) throw new RangeError("there is no parameter called " + String(name));
    whole(name, value, -MAX_WHOLE - 1, MAX_WHOLE);
    const earlier = values().slice(0, i);
    const range = model.bounds(i, earlier);
    if (value < range.lowest || value > range.highest) {
      throw new RangeError(name + " must be " + model.boundsInWords(i, earlier));
    }
    inputs[name].number.value = String(value);
    changed(name);
    return get();
  }

  function get() {
    const now = values();
    return Object.assign(Object.fromEntries(names.map((n, i) => [n, now[i]])), { seed: readSeed() });
  }

  function census() {
    if (first === null) return [];
    const rows = [];
    for (let g = 0; g < first.run.censusCount(); g++) {
      const row = first.run.census(g);
      rows.push(Object.fromEntries(censusColumns.map((name, i) => [name, row[i]])));
    }
    return rows;
  }

  function rounds() {
    if (first === null) return [];
    const flat = first.run.roundFactsSoFar();
    const width = roundColumns.length;
    const rows = [];
    for (let i = 0; i < flat.length; i += width) {
      rows.push(Object.fromEntries(roundColumns.map((name, c) => [name, flat[i + c]])));
    }
    return rows;
  }

  function hunterAt(x, y) {
    if (first === null) return null;
    whole("x", x, 0, first.values[0] - 1);
    whole("y", y, 0, first.values[1] - 1);
    select(x, y);
    return squareAt(x, y);
  }

  function back(n) {
    whole("back(n): n", n);
    if (first === null || stale) return 0;
    pause();
    const from = first.run.position();
    goToPosition(Math.max(0, from - n));
    render();
    return from - first.run.position();
  }

  function goTo(generation, round) {
    whole("goTo: generation", generation);
    whole("goTo: round", round);
    if (first === null || stale) throw new Error("goTo: there is no run on show; set one up first");
    const rounds = first.values[names.indexOf("rounds")];
    if (generation === 0 ? round !== 0 : round < 1 || round > rounds) {
      throw new RangeError("goTo: round must be 1 to " + rounds + " in a generation (0 only with generation 0)");
    }
    const position = generation === 0 ? 0 : (generation - 1) * rounds + round;
    if (position > first.run.frontier()) {
      throw new RangeError("goTo: generation " + generation + ", round " + round + " has not been run yet; " +
        "the run so far has " + first.run.frontier() + " rounds");
    }
    pause();
    goToPosition(position);
    render();
    return state();
  }

  function advance(n) {
    whole("advance(n): n", n);
    if ((stale || first === null) && !setUp()) return 0;
    return advanceBy(n);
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
    censusColumns = model.censusColumns();
    roundColumns = model.roundColumns();
    // The map's script lists the strategies as the run page writes them; here
    // the model's own list takes their place, so that the map and its labels
    // follow the model.
    MapView.STRATEGIES.splice(0, MapView.STRATEGIES.length, ...strategies);
    const styles = model.squareStyles();
    for (const s of styles) {
      document.documentElement.style.setProperty("--" + s.name, s.colour);
      colourOf[s.name] = s.colour;
    }
    buildControls();
    buildTries();
    charts = makeCharts();
    showSpeed();

    setUpButton.addEventListener("click", () => {
      say("");
      setUp();
    });
    playButton.addEventListener("click", toggle);
    $("step").addEventListener("click", stepOnce);
    $("back").addEventListener("click", backOnce);
    // A new speed while playing takes effect at once, the run going on.
    speed.addEventListener("input", () => {
      showSpeed();
      if (timer !== null) play();
    });
    timeline.addEventListener("input", () => {
      if (first === null || stale) return;
      pause();
      goToPosition(Number(timeline.value));
      render();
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
      download("hunters-census-seed-" + first.seed + ".csv", first.run.censusTable(), "text/csv"));
    $("export-answers").addEventListener("click", () =>
      download("answers.txt", first.run.answers(), "text/plain"));
    $("copy-link").addEventListener("click", () => {
      const link = $("link");
      link.select();
      if (navigator.clipboard) navigator.clipboard.writeText(link.value).catch(() => {});
    });
    for (const id of ["about", "tries", "compare"]) {
      $("show-" + id).addEventListener("click", () => openPanel(id, $(id).hidden));
    }
    for (const button of document.querySelectorAll("[data-closes]")) {
      button.addEventListener("click", () => openPanel(button.dataset.closes, false));
    }
    $("compare-start").addEventListener("click", () => {
      const parsed = parseChanges($("compare-changes").value);
      if (parsed.problem) {
        $("compare-note").textContent = parsed.problem;
        return;
      }
      if (Object.keys(parsed.changes).length === 0) {
        $("compare-note").textContent = "Name at least one parameter to change, as attack_cost=0.";
        return;
      }
      $("compare-note").textContent = "";
      try {
        compare(parsed.changes);
      } catch (error) {
        $("compare-note").textContent = error.message;
      }
    });
    $("compare-stop").addEventListener("click", () => {
      compareChanges = {};
      $("compare-changes").value = "";
      setUp();
    });
    $("map").addEventListener("click", (event) => {
      if (first === null) return;
      const { x, y } = squareOfClick(event);
      select(x, y);
    });

    // Caught before any control sees them, except in the fields one types in;
    // on the map the arrows move the square inspected.
    const KEYS = { " ": toggle, ArrowRight: stepOnce, ArrowDown: stepOnce, ArrowLeft: backOnce };
    const MOVES = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    document.addEventListener("keydown", (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      if (event.target === $("map") && MOVES[event.key] && first !== null) {
        event.preventDefault();
        const [dx, dy] = MOVES[event.key];
        const from = selected || { x: -dx, y: -dy };
        select(Math.min(first.values[0] - 1, Math.max(0, from.x + dx)),
          Math.min(first.values[1] - 1, Math.max(0, from.y + dy)));
        return;
      }
      const action = KEYS[event.key];
      const typing = event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement;
      if (!action || typing) return;
      event.preventDefault();
      if (!event.repeat || event.key !== " ") action();
    }, true);
    window.addEventListener("resize", () => {
      if (first) first.map.layOut(first.values[0], first.values[1]);
      if (second) second.map.layOut(second.values[0], second.values[1]);
      charts.resize();
      if (first) render();
    });
    window.addEventListener("hashchange", () => {
      if (first && window.location.hash === fragmentOf(first)) return;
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
      // Up to `n` rounds with no map drawn, as fast as it goes; the rounds run.
      // It stops at the end of the run, or at the generation limit.
      advance: (n) => {
        const ran = advance(n);
        renderSoon();
        return ran;
      },
      settings: get,
      get,
      set: setValue,
      census,
      rounds,
      hunterAt,
      back,
      goTo,
      compare,
      // The second world's state, or null when not comparing.
      secondState: () => (second === null ? null : stateOf(second)),
      // The charts: their ids, those on show, one's data as drawn and its series' labels.
      charts: () => ({ all: charts.ids(), shown: charts.shownIds() }),
      showChart: (id, on) => {
        if (!charts.ids().includes(id)) throw new RangeError("there is no chart called " + String(id));
        charts.choose(id, on !== false);
        if (first) render();
      },
      chartData: (id) => charts.data(id),
      chartLabels: (id) => charts.labels(id),
      generationLimit: model.generationLimit,
    };
    document.body.dataset.ready = "true";
  }

  Hunters().then(start);
})();
