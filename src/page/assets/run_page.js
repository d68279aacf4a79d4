// The replay: draws one map of the run at a time on the canvas, from the data
// in the page's run-data element, and marks that map's generation on the charts.
"use strict";
(function () {
  const data = JSON.parse(document.getElementById("run-data").textContent);
  const frames = data.frames;
  const width = data.parameters.width;
  const height = data.parameters.height;
  const replay = document.querySelector(".replay");
  const map = MapView.create(document.getElementById("map"), replay);
  const label = document.getElementById("frame-label");
  const slider = document.getElementById("slider");
  const playButton = document.getElementById("play");
  const speed = document.getElementById("speed");
  const plots = Array.from(document.querySelectorAll(".plot"));

  let current = 0;
  let timer = null;

  const layOut = () => map.layOut(width, height);

  function describe(frame, index) {
    label.innerHTML = MapView.where(frame.generation, frame.round) + ' <span class="count">(map ' +
      (index + 1) + " of " + frames.length + ")</span><br>" + MapView.livingHtml(frame.living);
  }

  // Puts a line over each chart at the frame's generation; none for the empty world.
  function mark(generation) {
    for (const plot of plots) {
      const marker = plot.querySelector(".marker");
      if (generation < 1) {
        marker.hidden = true;
        continue;
      }
      const d = plot.dataset;
      const left = +d.left, right = +d.right, top = +d.top, bottom = +d.bottom;
      const along = (generation - +d.firstX) / (+d.lastX - +d.firstX);
      marker.style.left = (left + along * (right - left)) * 100 + "%";
      marker.style.top = (1 - top) * 100 + "%";
      marker.style.height = (top - bottom) * 100 + "%";
      marker.hidden = false;
    }
  }

  function show(index) {
    current = Math.max(0, Math.min(frames.length - 1, index));
    const frame = frames[current];
    map.draw(frame.rows);
    describe(frame, current);
    mark(frame.generation);
    slider.value = String(current);
    replay.dataset.frame = String(current);
    // The address names the map on show, so that it can be kept or sent; replaced,
    // not added, so that Back leaves the page rather than steps through maps.
    const fragment = "#map=" + (current + 1);
    if (window.location.hash !== fragment) history.replaceState(null, "", fragment);
  }

  function pause() {
    if (timer !== null) clearInterval(timer);
    timer = null;
    playButton.innerHTML = "&#9654; Play";
    replay.dataset.playing = "false";
  }

  function play() {
    if (current >= frames.length - 1) show(0);
    if (timer !== null) clearInterval(timer);
    timer = setInterval(() => {
      if (current >= frames.length - 1) pause();
      else show(current + 1);
    }, 1000 / Number(speed.value));
    playButton.innerHTML = "&#10074;&#10074; Pause";
    replay.dataset.playing = "true";
  }

  const toggle = () => (timer === null ? play() : pause());
  const step = (by) => {
    pause();
    show(current + by);
  };

  playButton.addEventListener("click", toggle);
  document.getElementById("step-back").addEventListener("click", () => step(-1));
  document.getElementById("step-forward").addEventListener("click", () => step(1));
  slider.addEventListener("input", () => {
    pause();
    show(Number(slider.value));
  });
  speed.addEventListener("change", () => {
    if (timer !== null) play();
  });
  // Caught before any control sees them, so that a focused button or slider
  // does not act on the same key a second time.
  const KEYS = { " ": toggle, ArrowLeft: () => step(-1), ArrowRight: () => step(1) };
  document.addEventListener("keydown", (event) => {
    const action = KEYS[event.key];
    if (!action || event.target === speed || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    if (!event.repeat || event.key !== " ") action();
  }, true);
  document.addEventListener("keyup", (event) => {
    if (event.key === " " && event.target !== speed) event.preventDefault();
  }, true);
  window.addEventListener("resize", () => {
    layOut();
    show(current);
  });

  // A link may name a map: page.html#map=120 (counted from 1), when the page
  // opens or later, when the address changes.
  const namedMap = () => {
    const named = /^#map=(\d+)$/.exec(window.location.hash);
    return named ? Number(named[1]) - 1 : null;
  };
  window.addEventListener("hashchange", () => {
    const index = namedMap();
    if (index === null || index === current) return;
    pause();
    show(index);
  });
  layOut();
  show(namedMap() ?? 0);
  replay.dataset.ready = String(performance.now());
})();
