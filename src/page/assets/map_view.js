// The map of a run on a canvas, drawn the same on the run page and in the
// explorer: a square a cell in its strategy's colour (or the food's), with its
// letter when the squares are large enough, sized to the room it is given.
"use strict";
const MapView = (function () {
  const STRATEGIES = [
    { name: "attacking", symbol: "A" },
    { name: "sharing", symbol: "S" },
    { name: "hoarding", symbol: "H" },
    { name: "undecided", symbol: "N" },
  ];
  const BACKGROUND = "#17191d";
  const MAX_SQUARE = 28;

  // `room` is the element whose width the map may fill.
  function create(canvas, room) {
    const context = canvas.getContext("2d");
    const css = getComputedStyle(document.documentElement);
    const colour = (name) => css.getPropertyValue("--" + name).trim();
    const FILL = { "+": colour("food") };
    for (const s of STRATEGIES) FILL[s.symbol] = colour(s.name);
    let width = 1;
    let height = 1;
    let square = 12;

    // The squares as large as the room allows, drawn at the screen's pixel density.
    function layOut(mapWidth, mapHeight) {
      width = mapWidth;
      height = mapHeight;
      const space = room.clientWidth - 20;  // the map's frame has 10px of padding each side
      // A square a pixel or more: the model's largest world, 255 squares, fits a narrow room.
      square = Math.max(1, Math.min(MAX_SQUARE, Math.floor(space / width)));
      const ratio = window.devicePixelRatio || 1;
      canvas.style.width = width * square + "px";
      canvas.style.height = height * square + "px";
      canvas.width = Math.round(width * square * ratio);
      canvas.height = Math.round(height * square * ratio);
      context.setTransform(ratio, 0, 0, ratio, 0, 0);
    }

    // `rows`: the map's rows as the console draws them.
    function draw(rows) {
      context.fillStyle = BACKGROUND;
      context.fillRect(0, 0, width * square, height * square);
      const letters = square >= 11;
      const gap = square >= 4 ? 1 : 0;  // between squares, once they are large enough to spare it
      context.font = "bold " + Math.floor(square * 0.7) + "px ui-monospace, 'DejaVu Sans Mono', monospace";
      context.textAlign = "center";
      context.textBaseline = "middle";
      rows.forEach((row, y) => {
        for (let x = 0; x < row.length; x++) {
          const symbol = row[x];
          if (symbol === " ") continue;
          context.fillStyle = FILL[symbol];
          context.fillRect(x * square + gap, y * square + gap, square - 2 * gap, square - 2 * gap);
          if (letters) {
            context.fillStyle = "#ffffff";
            context.fillText(symbol, x * square + square / 2, y * square + square / 2 + 1);
          }
        }
      });
    }

    return { layOut, draw };
  }

  // Where in the run a map stands, in words.
  function where(generation, round) {
    return generation === 0
      ? "Start: the empty world, before generation 1"
      : "Generation " + generation + ", round " + round;
  }

  // The living by strategy, as the labels under the map show them.
  function livingHtml(living) {
    return "Living:" + STRATEGIES.map((s) =>
      '<span class="count"><b style="background:var(--' + s.name + ')">' + s.symbol + "</b>" +
      living[s.name] + " " + s.name + "</span>").join("");
  }

  return { STRATEGIES, create, where, livingHtml };
})();
