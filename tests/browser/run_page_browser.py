#!/usr/bin/python3
"""The run report page in a real browser: headless Chromium from Debian, driven
by Selenium through Debian's chromedriver (nothing downloads a browser).

Each page is made by `hunters-lab run --html` from an answers file and a seed,
and checked against what `hunters --seed N < answers` draws on the console and
writes to gen_output.dat for the same answers and seed.

Usage: run_page_browser.py --hunters EXE --lab EXE --golden DIR
           --screenshots DIR [unittest arguments, e.g. ReplayTest]
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.action_chains import ActionChains

LAST_PROMPT = "Enter sleep delay (in milliseconds, min 0): "
PARAMETER_NAMES = [
    "width", "height", "hunters", "food_cells", "food_value", "start_food", "consumption",
    "attack_cost", "attack_offset", "share_offset", "hoard_offset", "vision", "max_power",
    "generations", "rounds",
]
CENSUS_COLUMNS = [
    "generation", "start_attacking", "start_sharing", "start_hoarding", "end_attacking_alive",
    "end_attacking_dead", "end_sharing_alive", "end_sharing_dead", "end_hoarding_alive",
    "end_hoarding_dead", "avg_power_attacking", "avg_power_sharing", "avg_power_hoarding",
    "avg_power", "survival_rate",
]
STRATEGY_OF_SYMBOL = {"A": "attacking", "S": "sharing", "H": "hoarding", "N": "undecided"}
CROWDED_WORLD = "75 22 1200 300 3 10 0 0 0 0 0 10 100 4 100 0\n"
CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--hide-scrollbars", "--window-size=1400,1000", "--force-device-scale-factor=1",
]
# Collects the page's uncaught errors before any of its scripts runs.
ERROR_CATCHER = """
window.pageErrors = [];
window.addEventListener('error', (e) => window.pageErrors.push(String(e.message)));
window.addEventListener('unhandledrejection', (e) => window.pageErrors.push(String(e.reason)));
"""


class Setup:
    """The paths given on the command line."""
    hunters = lab = golden = screenshots = None


def golden_runs():
    return sorted(os.listdir(Setup.golden))


def golden_input(name):
    directory = os.path.join(Setup.golden, name)
    with open(os.path.join(directory, "seed")) as seed:
        return os.path.join(directory, "answers.txt"), int(seed.read())


def make_page(answers, seed, page, environment=None):
    return subprocess.run(
        [Setup.lab, "run", "--seed", str(seed), "--answers", answers, "--html", page],
        capture_output=True, text=True, env=environment, timeout=300)


def run_console(answers, seed, work):
    """The maps that `hunters --seed N < answers > console.txt` draws, as rows, and its report."""
    os.makedirs(work, exist_ok=True)
    console = os.path.join(work, "console.txt")
    with open(answers) as stdin, open(console, "w") as stdout:
        subprocess.run([Setup.hunters, "--seed", str(seed)], stdin=stdin, stdout=stdout,
                       cwd=work, check=True, timeout=300)
    with open(console) as text:
        output = text.read()
    maps = output[output.rindex(LAST_PROMPT) + len(LAST_PROMPT):]
    assert maps.endswith("\n\n"), "the console output does not end with a map and a newline"
    with open(os.path.join(work, "gen_output.dat")) as report:
        return maps[:-1].split("\n")[:-1], report.read()


def read_report(text):
    """The numbers of every generation of gen_output.dat, keyed like the census columns."""
    blocks = re.findall(
        r"\*\*\*Generation (\d+)\*\*\*\nStategies at beginning\n-{22}\n"
        r"Number of Agents attacking: (\d+)\nNumber of Agents sharing: (\d+)\n"
        r"Number of Agents hoarding: (\d+)\n\nStategies at end\n-{22}\n"
        r"Number of Agents attacking: \d+ \(Alive: (\d+), Dead: (\d+)\) \(Average Power: (-?\d+)\)\n"
        r"Number of Agents sharing: \d+ \(Alive: (\d+), Dead: (\d+)\) \(Average Power: (-?\d+)\)\n"
        r"Number of Agents hoarding: \d+ \(Alive: (\d+), Dead: (\d+)\) \(Average Power: (-?\d+)\)\n"
        r"Overall Average Power: (-?\d+)\nTotal Survival Rate: ([\d.]+)%\n", text)
    names = ["generation", "start_attacking", "start_sharing", "start_hoarding",
             "end_attacking_alive", "end_attacking_dead", "avg_power_attacking",
             "end_sharing_alive", "end_sharing_dead", "avg_power_sharing",
             "end_hoarding_alive", "end_hoarding_dead", "avg_power_hoarding", "avg_power"]
    return [dict(zip(names, map(int, block[:-1])), survival_rate=block[-1]) for block in blocks]


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in CHROMIUM_FLAGS + ["--user-data-dir=" + profile]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": ERROR_CATCHER})
    return driver


class PageTestCase(unittest.TestCase):
    """One browser and one scratch directory for the tests of a class."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="hunters-browser-")
        cls.driver = start_browser(os.path.join(cls.scratch, "profile"))

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def open(self, page, fragment=""):
        """Loads the page; returns its run data, read from the page itself."""
        # A blank page between two loads, so that a new fragment reloads the page too.
        self.driver.get("about:blank")
        self.driver.get_log("browser")  # drop what an earlier page said
        self.driver.get("file://" + page + fragment)
        text = self.driver.find_element(By.ID, "run-data").get_attribute("textContent")
        return json.loads(text)

    def assert_no_errors(self):
        logged = [entry for entry in self.driver.get_log("browser")
                  if entry["level"] in ("SEVERE", "WARNING")]
        self.assertEqual(logged, [])
        self.assertEqual(self.driver.execute_script("return window.pageErrors"), [])

    def frame(self):
        return int(self.replay().get_attribute("data-frame"))

    def replay(self):
        return self.driver.find_element(By.CSS_SELECTOR, ".replay")

    def label(self):
        return self.driver.find_element(By.ID, "frame-label").text

    def show(self, index):
        """Moves the slider to map `index` as a user's drag would: value, then an input event."""
        self.driver.execute_script(
            "const s = document.getElementById('slider'); s.value = arguments[0];"
            "s.dispatchEvent(new Event('input'));", index)

    def press(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def screenshot(self, name):
        os.makedirs(Setup.screenshots, exist_ok=True)
        self.driver.save_screenshot(os.path.join(Setup.screenshots, name + ".png"))

    def expected_label(self, data, index):
        frame = data["frames"][index]
        if frame["generation"] == 0:
            return "Start: the empty world, before generation 1"
        return "Generation %d, round %d" % (frame["generation"], frame["round"])


class ReplayTest(PageTestCase):
    """The golden runs' pages: their data, replay, keyboard and charts."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.runs = {}
        for name in golden_runs():
            answers, seed = golden_input(name)
            page = os.path.join(cls.scratch, name + ".html")
            made = make_page(answers, seed, page)
            assert made.returncode == 0, made.stderr
            maps, report = run_console(answers, seed, os.path.join(cls.scratch, name))
            cls.runs[name] = (page, seed, maps, report)

    def test_pages_load_without_errors(self):
        for name, (page, _, _, _) in self.runs.items():
            with self.subTest(name):
                self.open(page)
                self.assert_no_errors()
                self.assertEqual(self.frame(), 0)

    def test_frames_are_the_maps_the_console_draws(self):
        for name, (page, seed, maps, _) in self.runs.items():
            with self.subTest(name):
                data = self.open(page)
                height, width = data["parameters"]["height"], data["parameters"]["width"]
                self.assertEqual(data["seed"], seed)
                self.assertEqual(len(data["frames"]) * height, len(maps))
                self.assertEqual([row for f in data["frames"] for row in f["rows"]], maps)
                self.assertTrue(all(len(f["rows"]) == height for f in data["frames"]))
                self.assertTrue(all(len(row) == width for row in maps))
                first = data["frames"][0]
                self.assertEqual((first["generation"], first["round"]), (0, 0))
                for frame in data["frames"]:
                    symbols = "".join(frame["rows"])
                    counted = {s: symbols.count(c) for c, s in STRATEGY_OF_SYMBOL.items()}
                    self.assertEqual(frame["living"], counted)

    def test_data_names_the_parameters_and_holds_the_report_census(self):
        for name, (page, _, _, report) in self.runs.items():
            with self.subTest(name):
                data = self.open(page)
                self.assertEqual(list(data["parameters"]), PARAMETER_NAMES)
                self.assertTrue(all(list(row) == CENSUS_COLUMNS for row in data["census"]))
                written = read_report(report)
                self.assertEqual(len(data["census"]), len(written))
                for row, expected in zip(data["census"], written):
                    self.assertEqual("%g" % row["survival_rate"], expected.pop("survival_rate"))
                    self.assertEqual({k: row[k] for k in expected}, expected)

    def test_play_advances_and_pause_stops(self):
        page = self.runs["crowded-generations"][0]
        data = self.open(page)
        # Slow enough that a busy machine, whose every look at the page takes a
        # while, still finds it playing: about 2.5 s for the whole run.
        self.driver.find_element(By.CSS_SELECTOR, "#speed option[value='10']").click()
        self.driver.find_element(By.ID, "play").click()
        # Wait for a few maps rather than a fixed time: a busy machine slows the timers.
        deadline = time.monotonic() + 20
        while self.frame() < 3 and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertEqual(self.replay().get_attribute("data-playing"), "true")
        self.driver.find_element(By.ID, "play").click()
        stopped = self.frame()
        self.assertGreaterEqual(stopped, 3)
        self.assertIn(self.expected_label(data, stopped), self.label())
        time.sleep(0.3)
        self.assertEqual(self.frame(), stopped)
        # Played to the end, it stops on the last map.
        self.show(len(data["frames"]) - 3)
        self.driver.find_element(By.CSS_SELECTOR, "#speed option[value='100']").click()
        self.driver.find_element(By.ID, "play").click()
        deadline = time.monotonic() + 20
        while self.frame() < len(data["frames"]) - 1 and time.monotonic() < deadline:
            time.sleep(0.05)
        time.sleep(0.2)  # past the last map, play must stop rather than wrap
        self.assertEqual(self.frame(), len(data["frames"]) - 1)
        self.assertEqual(self.replay().get_attribute("data-playing"), "false")
        self.assert_no_errors()

    def test_the_speed_changed_while_playing_goes_on_from_the_same_map(self):
        page = self.runs["crowded-generations"][0]
        data = self.open(page)
        self.driver.find_element(By.CSS_SELECTOR, "#speed option[value='1']").click()
        self.driver.find_element(By.ID, "play").click()
        time.sleep(1.5)
        slow = self.frame()
        self.assertLessEqual(slow, 2)
        # Faster while it plays: still playing, from where it was, not from the start.
        self.driver.find_element(By.CSS_SELECTOR, "#speed option[value='10']").click()
        self.assertEqual(self.replay().get_attribute("data-playing"), "true")
        self.assertGreaterEqual(self.frame(), slow)
        started = time.monotonic()
        while self.frame() < slow + 4 and time.monotonic() < started + 20:
            time.sleep(0.05)
        self.assertGreaterEqual(self.frame(), slow + 4)
        # At one map a second four maps take four seconds; at ten, under half of one.
        self.assertLess(time.monotonic() - started, 2.5)
        self.assertLess(self.frame(), len(data["frames"]) - 3)
        # Slower again while it plays: it keeps playing at the new pace.
        self.driver.find_element(By.CSS_SELECTOR, "#speed option[value='1']").click()
        self.assertEqual(self.replay().get_attribute("data-playing"), "true")
        now = self.frame()
        time.sleep(1.5)
        self.assertLessEqual(self.frame() - now, 2)
        self.assertEqual(self.replay().get_attribute("data-playing"), "true")
        self.driver.find_element(By.ID, "play").click()
        self.assertIn(self.expected_label(data, self.frame()), self.label())
        self.assert_no_errors()

    def test_slider_buttons_and_keys_move_to_the_expected_map(self):
        page = self.runs["crowded-generations"][0]
        data = self.open(page)
        last = len(data["frames"]) - 1
        self.show(7)
        self.assertEqual(self.frame(), 7)
        self.assertIn(self.expected_label(data, 7), self.label())
        self.press(Keys.ARROW_RIGHT)
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(self.frame(), 9)
        self.press(Keys.ARROW_LEFT)
        self.assertEqual(self.frame(), 8)
        self.driver.find_element(By.ID, "step-forward").click()
        self.assertEqual(self.frame(), 9)
        self.driver.find_element(By.ID, "step-back").click()
        self.driver.find_element(By.ID, "step-back").click()
        self.assertEqual(self.frame(), 7)
        # With the slider itself focused an arrow still moves one map, not two.
        self.driver.find_element(By.ID, "slider").click()
        at = self.frame()
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(self.frame(), min(last, at + 1))
        # Space plays and pauses, also while a button has the focus.
        self.show(0)
        self.driver.find_element(By.ID, "step-forward").click()
        self.press(Keys.SPACE)
        self.assertEqual(self.replay().get_attribute("data-playing"), "true")
        time.sleep(0.35)
        self.press(Keys.SPACE)
        self.assertEqual(self.replay().get_attribute("data-playing"), "false")
        self.assertGreater(self.frame(), 1)
        # Steps stop at both ends.
        self.show(0)
        self.press(Keys.ARROW_LEFT)
        self.assertEqual(self.frame(), 0)
        self.show(last)
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(self.frame(), last)
        self.assertIn("map %d of %d" % (last + 1, last + 1), self.label())
        self.assert_no_errors()

    def test_map_is_drawn_in_the_strategies_colours_with_the_living_counted(self):
        page = self.runs["crowded-generations"][0]
        data = self.open(page)
        index = len(data["frames"]) // 2
        self.show(index)
        frame = data["frames"][index]
        for symbol, name in STRATEGY_OF_SYMBOL.items():
            self.assertIn("%s%d %s" % (symbol, frame["living"][name], name),
                          self.label().replace("\n", " "))
        colours = self.driver.execute_script(
            "const css = getComputedStyle(document.documentElement);"
            "return Object.fromEntries(['attacking','sharing','hoarding','undecided','food']"
            ".map(n => [n, css.getPropertyValue('--' + n).trim()]));")
        # The colour near the top left corner of every square of the map, read off the canvas.
        pixels = self.driver.execute_script("""
            const canvas = document.getElementById('map');
            const square = canvas.width / arguments[0];
            const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
            const out = [];
            for (let y = 0; y < arguments[1]; y++) for (let x = 0; x < arguments[0]; x++) {
              const at = (Math.floor(y * square + 2) * canvas.width + Math.floor(x * square + 2)) * 4;
              out.push('#' + [0, 1, 2].map(i => image.data[at + i].toString(16).padStart(2, '0')).join(''));
            }
            return out;""", data["parameters"]["width"], data["parameters"]["height"])
        expected = {" ": "#17191d", "+": colours["food"]}
        expected.update({c: colours[s] for c, s in STRATEGY_OF_SYMBOL.items()})
        self.assertEqual(pixels, [expected[c] for c in "".join(frame["rows"])])
        self.screenshot("replay-crowded-generations")

    def test_charts_are_there_and_mark_the_maps_generation(self):
        page = self.runs["crowded-generations"][0]
        data = self.open(page)
        charts = self.driver.find_elements(By.CSS_SELECTOR, ".chart .plot > svg")
        self.assertEqual(len(charts), 3)
        markers = self.driver.find_elements(By.CSS_SELECTOR, ".chart .marker")
        self.assertFalse(any(m.is_displayed() for m in markers))  # the empty world has none
        rounds = data["parameters"]["rounds"]
        for generation in range(1, len(data["census"]) + 1):
            self.show(1 + (generation - 1) * rounds)
            for chart, marker in zip(charts, markers):
                self.assertTrue(marker.is_displayed())
                # Gnuplot's tick for the generation, drawn down from the x axis, is where the marker is.
                tick = self.driver.execute_script("""
                    const ticks = [...arguments[0].querySelectorAll('path')].map(p => p.getAttribute('d'))
                      .map(d => /^M([\\d.]+),([\\d.]+) L\\1,([\\d.]+)\\s*$/.exec(d))
                      .filter(m => m && +m[3] > +m[2]).map(m => +m[1]);
                    const box = arguments[0].getBoundingClientRect();
                    const scale = box.width / arguments[0].viewBox.baseVal.width;
                    return box.left + ticks[arguments[1] - 1] * scale;""", chart, generation)
                box = marker.rect
                self.assertAlmostEqual(box["x"] + 1, tick, delta=1.5)
        self.screenshot("charts-crowded-generations")
        self.assert_no_errors()

    def test_a_link_opens_the_map_it_names(self):
        for name, (page, _, _, _) in self.runs.items():
            with self.subTest(name):
                count = len(self.open(page)["frames"])
                self.open(page, "#map=%d" % (count // 2 + 1))
                self.assertEqual(self.frame(), count // 2)
                self.screenshot("page-" + name)
                self.assert_no_errors()


    def test_the_address_follows_the_map_and_the_map_the_address(self):
        page = self.runs["crowded-generations"][0]
        self.open(page)
        history = self.driver.execute_script("return history.length")
        hash_now = lambda: self.driver.execute_script("return location.hash")
        self.assertEqual(hash_now(), "#map=1")
        self.show(5)
        self.assertEqual(hash_now(), "#map=6")
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(hash_now(), "#map=7")
        self.driver.find_element(By.ID, "step-back").click()
        self.assertEqual(hash_now(), "#map=6")
        # Stepping replaces the address rather than piling up history entries.
        self.assertEqual(self.driver.execute_script("return history.length"), history)
        # A later change of the address shows the map it names, and stops a replay.
        self.driver.find_element(By.ID, "play").click()
        self.driver.execute_script("location.hash = '#map=3'")
        deadline = time.time() + 5
        while self.frame() != 2 and time.time() < deadline:
            time.sleep(0.05)
        self.assertEqual(self.frame(), 2)
        self.assertEqual(self.replay().get_attribute("data-playing"), "false")
        self.assert_no_errors()

    def test_the_page_fits_narrow_and_wide_windows(self):
        page = self.runs["crowded-generations"][0]
        try:
            for width in (800, 1400):
                with self.subTest(width=width):
                    self.driver.set_window_size(width, 1000)
                    self.open(page, "#map=12")
                    # No horizontal scrolling: the page is no wider than the window.
                    overflow = self.driver.execute_script(
                        "return document.documentElement.scrollWidth - "
                        "document.documentElement.clientWidth")
                    self.assertLessEqual(overflow, 0)
                    # Every text of every chart, axis titles included, lies inside its picture.
                    outside = self.driver.execute_script("""
                        const out = [];
                        for (const svg of document.querySelectorAll('.chart svg')) {
                          const box = svg.getBoundingClientRect();
                          for (const text of svg.querySelectorAll('text')) {
                            const r = text.getBoundingClientRect();
                            if (r.width === 0) continue;
                            if (r.left < box.left - 0.5 || r.right > box.right + 0.5 ||
                                r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5)
                              out.push(text.textContent);
                          }
                        }
                        return out;""")
                    self.assertEqual(outside, [])
                    # The legend shows the start's dashed line and the end's solid one.
                    shares = self.driver.find_element(By.CSS_SELECTOR, ".chart svg")
                    titles = [t.get_attribute("textContent")
                              for t in shares.find_elements(By.CSS_SELECTOR, "text")]
                    self.assertIn("start", titles)
                    self.assertIn("end", titles)
                    self.screenshot("page-%dpx" % width)
                    self.assert_no_errors()
        finally:
            self.driver.set_window_size(1400, 1000)


class CrowdedWorldTest(PageTestCase):
    """The largest crowded world: small enough and quick to open."""

    def test_size_and_load_time(self):
        answers = os.path.join(self.scratch, "crowded-world.txt")
        with open(answers, "w") as out:
            out.write(CROWDED_WORLD)
        page = os.path.join(self.scratch, "crowded-world.html")
        started = time.monotonic()
        made = make_page(answers, 7, page)
        made_in = time.monotonic() - started
        self.assertEqual(made.returncode, 0, made.stderr)
        size = os.path.getsize(page)
        self.assertLess(size, 5 * 1024 * 1024)
        data = self.open(page)
        timing = self.driver.execute_script(
            "const t = performance.getEntriesByType('navigation')[0];"
            "return {loaded: t.loadEventEnd, ready: +document.querySelector('.replay').dataset.ready};")
        print("\ncrowded world: page %d bytes, made in %.2f s; in the browser the first map was "
              "drawn after %.0f ms, the load event ended after %.0f ms"
              % (size, made_in, timing["ready"], timing["loaded"]), file=sys.stderr)
        self.assertLess(timing["ready"], 2000)
        self.assertLess(timing["loaded"], 2000)
        self.assertEqual(len(data["frames"]), 401)
        maps, _ = run_console(answers, 7, os.path.join(self.scratch, "crowded-console"))
        self.assertEqual([row for f in data["frames"] for row in f["rows"]], maps)
        self.show(250)
        self.screenshot("crowded-world")
        self.assert_no_errors()


class WithoutGnuplotTest(PageTestCase):
    """No gnuplot on PATH: the page is written all the same, with a note for its charts."""

    def test_page_without_charts(self):
        answers, seed = golden_input("extinction")
        page = os.path.join(self.scratch, "no-charts.html")
        empty = os.path.join(self.scratch, "empty-path")
        os.makedirs(empty)
        made = make_page(answers, seed, page, dict(os.environ, PATH=empty))
        self.assertEqual(made.returncode, 0, made.stderr)
        self.assertEqual(made.stderr, "hunters-lab: warning: the page has no charts: gnuplot was "
                                      "not found (Debian package gnuplot-nox)\n")
        data = self.open(page)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "svg"), [])
        note = self.driver.find_element(By.CSS_SELECTOR, ".no-charts").text
        self.assertEqual(note, "No charts: gnuplot was not found (Debian package gnuplot-nox).")
        self.press(Keys.ARROW_RIGHT)
        self.assertIn(self.expected_label(data, 1), self.label())
        self.screenshot("without-gnuplot")
        self.assert_no_errors()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("hunters", "lab", "golden", "screenshots"):
        parser.add_argument("--" + option, required=True)
    known, rest = parser.parse_known_args()
    Setup.hunters = os.path.abspath(known.hunters)
    Setup.lab = os.path.abspath(known.lab)
    Setup.golden = os.path.abspath(known.golden)
    Setup.screenshots = os.path.abspath(known.screenshots)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
