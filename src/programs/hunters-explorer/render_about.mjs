// Renders docs/model.md into the HTML of the explorer's About panel, at build
// time, with the markdown package of the lockfile:
//   node render_about.mjs MARKED_MODULE MODEL_MD OUTPUT_HTML
// The page needs no other file and no network, so links become their text;
// a link inside the page would change its address, which names the run.
import { readFileSync, writeFileSync, renameSync } from "node:fs";
import { pathToFileURL } from "node:url";

const [markedModule, input, output] = process.argv.slice(2);
const { Marked } = await import(pathToFileURL(markedModule).href);
const marked = new Marked({
  gfm: true,
  renderer: {
    link(token) {
      return this.parser.parseInline(token.tokens);
    },
    // No picture travels with the page.
    image(token) {
      return token.text;
    },
    html() {
      return "";
    },
  },
});
const html = marked.parse(readFileSync(input, "utf8"));
writeFileSync(output + ".tmp", html);
renameSync(output + ".tmp", output);
