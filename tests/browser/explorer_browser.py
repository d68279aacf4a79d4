#!/usr/bin/python3
"""The explorer page in a real browser: headless Chromium from Debian, driven by
Selenium through Debian's chromedriver, as the run page's tests are.

Its maps are checked round by round against what `hunters --seed N` draws on a
redirected console for the same parameters, and its census table against
`hunters-lab run --csv`; then its controls, bounds, links, export and keys.

Usage: explorer_browser.py --page HTML --hunters EXE --lab EXE
           --screenshots DIR [unittest arguments, e.g. ExactTest]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.action_chains import ActionChains

import run_page_browser as shared
from run_page_browser import PARAMETER_NAMES, start_browser

DEFAULTS = {
    "width": 40, "height": 15, "hunters": 350, "food_cells": 200, "food_value": 5,
    "start_food": 10, "consumption": 1, "attack_cost": 3, "attack_offset": 1,
    "share_offset": 2, "hoard_offset": 0, "vision": 4, "max_power": 30, "generations": 30,
    "rounds": 10,
}

# From a world of one square to the largest crowded one, through runs that die
# out, negative offsets, and hunters that see past the world's edge.
EXACT_RUNS = [
    ("one square", [1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 3, 4], 1),
    ("extinction", [7, 3, 5, 5, 1, 2, 1, 2, 0, -1, 1, 2, 22, 4, 5], 11),
    ("negative offsets", [5, 4, 6, 5, 1, 6, 1, 2, -1, -3, -1, 3, 27, 4, 5], 4294967295),
    ("small world", [20, 10, 12, 30, 5, 10, 1, 2, 2, 1, 0, 6, 20, 5, 12], 42),
    ("crowded world", [40, 15, 350, 200, 5, 10, 1, 3, 1, 2, 0, 4, 30, 3, 10], 7),
    ("largest crowded world", [75, 22, 1200, 300, 3, 10, 0, 0, 0, 0, 0, 10, 100, 2, 25], 5),
]


class Setup:
    """The paths given on the command line."""
    page = screenshots = lab = None


def fragment(values, seed):
    return "#" + "&".join("%s=%d" % pair for pair in zip(PARAMETER_NAMES, values)) + \
        "&seed=%d" % seed


def write_answers(values, directory):
    path = os.path.join(directory, "answers.txt")
    with open(path, "w") as answers:
        answers.write("".join("%d\n" % value for value in values + [0]))
    return path


class ExplorerTestCase(unittest.TestCase):
    """One browser, downloading into a scratch directory, for the tests of a class."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="hunters-explorer-")
        cls.downloads = os.path.join(cls.scratch, "downloads")
        os.makedirs(cls.downloads)
        cls.driver = start_browser(os.path.join(cls.scratch, "profile"))
        cls.driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": cls.downloads})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def open(self, fragment_text=""):
        """Loads the page and waits until its model is running."""
        self.driver.get("about:blank")
        self.driver.get_log("browser")  # drop what an earlier page said
        self.driver.get("file://" + Setup.page + fragment_text)
        deadline = time.monotonic() + 30
        while not self.driver.execute_script("return document.body.dataset.ready === 'true'"):
            self.assertLess(time.monotonic(), deadline, "the explorer did not start")
            time.sleep(0.05)

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def state(self):
        return self.js("return window.explorer.state()")

    def text(self, element_id):
        return self.driver.find_element(By.ID, element_id).text

    def set_value(self, name, value):
        """Types a value into a parameter's number field, as a user would."""
        field = self.driver.find_element(By.ID, "parameter-" + name)
        field.send_keys(Keys.CONTROL + "a")  # one call: Ctrl is let go at its end
        field.send_keys(str(value), Keys.TAB)

    def value(self, name):
        return int(self.driver.find_element(By.ID, "parameter-" + name).get_attribute("value"))

    def press(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def assert_no_errors(self):
        logged = [entry for entry in self.driver.get_log("browser")
                  if entry["level"] in ("SEVERE", "WARNING")]
        self.assertEqual(logged, [])
        self.assertEqual(self.js("return window.pageErrors"), [])

    def download(self, button_id, name):
        path = os.path.join(self.downloads, name)
        if os.path.exists(path):
            os.remove(path)
        self.driver.find_element(By.ID, button_id).click()
        deadline = time.monotonic() + 10
        while not os.path.exists(path):
            self.assertLess(time.monotonic(), deadline, "nothing was downloaded as " + name)
            time.sleep(0.05)
        time.sleep(0.2)
        with open(path) as downloaded:
            return downloaded.read()

    def screenshot(self, name):
        os.makedirs(Setup.screenshots, exist_ok=True)
        self.driver.save_screenshot(os.path.join(Setup.screenshots, name + ".png"))


class ExactTest(ExplorerTestCase):
    """The explorer runs the model of hunters: the same maps, the same census."""

    def test_every_map_is_the_consoles_and_the_census_the_labs(self):
        for what, values, seed in EXACT_RUNS:
            with self.subTest(what):
                work = os.path.join(self.scratch, what.replace(" ", "-"))
                os.makedirs(work)
                answers = write_answers(values, work)
                console_rows, _ = shared.run_console(answers, seed, work)

                self.open(fragment(values, seed))
                maps = self.js("""
                    const maps = [window.explorer.state().rows];
                    while (window.explorer.step()) maps.push(window.explorer.state().rows);
                    return maps;""")
                self.assertTrue(self.state()["over"])
                self.assertEqual(maps[0], [" " * values[0]] * values[1])
                self.assertEqual(len(maps) * values[1], len(console_rows))
                self.assertEqual([row for rows in maps for row in rows], console_rows)

                table = self.download("export-census", "hunters-census-seed-%d.csv" % seed)
                lab_table = os.path.join(work, "lab.csv")
                subprocess.run([Setup.lab, "run", "--seed", str(seed), "--answers", answers,
                                "--csv", lab_table], check=True, capture_output=True, timeout=300)
                with open(lab_table) as expected:
                    self.assertEqual(table, expected.read())
                self.assertEqual(self.download("export-answers", "answers.txt"),
                                 "".join("%d\n" % value for value in values + [0]))
                self.assert_no_errors()

    def test_state_before_the_first_round_is_the_empty_world(self):
        self.open(fragment(EXACT_RUNS[3][1], 42))
        state = self.state()
        self.assertEqual((state["generation"], state["round"], state["over"]), (0, 0, False))
        self.assertEqual(state["living"],
                         {"attacking": 0, "sharing": 0, "hoarding": 0, "undecided": 0})
        self.assertTrue(self.js("return window.explorer.step()"))
        state = self.state()
        self.assertEqual((state["generation"], state["round"]), (1, 1))
        counted = {name: sum(row.count(symbol) for row in state["rows"])
                   for symbol, name in shared.STRATEGY_OF_SYMBOL.items()}
        self.assertEqual(state["living"], counted)
        self.assertIn("Generation 1, round 1", self.text("frame-label"))
        self.assertIn("%d attacking" % counted["attacking"], self.text("frame-label"))
        self.assert_no_errors()


class ControlsTest(ExplorerTestCase):
    """Bounds, new runs, links, keys and the page's width."""

    def test_dependent_bounds_follow_the_world_and_say_why(self):
        self.open()
        self.set_value("width", 10)
        note = self.text("bounds-note")
        self.assertIn("hunters set to 150: it must be 1 to 150 with this world", note)
        self.assertIn("food_cells set to 0: it must be only 0 with this world", note)
        self.set_value("height", 5)
        self.assertEqual(self.value("hunters"), 50)
        self.assertEqual(self.value("food_cells"), 0)
        slider_max = self.js("return document.querySelector('#parameter-hunters ~ input').max")
        self.assertEqual(slider_max, "50")
        self.assertEqual(self.text("bounds-note"),
                         "hunters set to 50: it must be 1 to 50 with this world")
        # Room again: the hunters' slider reaches every square, and nothing moves back.
        self.set_value("width", 75)
        self.assertEqual(self.js("return document.querySelector('#parameter-hunters ~ input').max"),
                         "375")
        self.assertEqual((self.value("hunters"), self.text("bounds-note")), (50, ""))
        # The lowest bounds hold too, and words are not numbers.
        cases = [("food_value", -4, 0, "food_value set to 0: it must be 0 or more"),
                 ("vision", 0, 1, "vision set to 1: it must be 1 or more"),
                 ("rounds", 0, 1, "rounds set to 1: it must be 1 or more")]
        for name, typed, kept, words in cases:
            with self.subTest(name):
                self.set_value(name, typed)
                self.assertEqual(self.value(name), kept)
                self.assertIn(words, self.text("bounds-note"))
        self.assertFalse(self.driver.find_element(By.ID, "message").is_displayed())
        self.assert_no_errors()

    def test_a_changed_parameter_asks_for_a_new_run_and_never_mixes_two(self):
        self.open(fragment(EXACT_RUNS[3][1], 42))
        for _ in range(3):
            self.js("window.explorer.step()")
        self.set_value("width", 12)
        self.assertIn("The settings changed", self.text("run-state"))
        # The run on show is still the old one, until a new one is asked for.
        self.assertEqual((self.state()["round"], len(self.state()["rows"][0])), (3, 20))
        self.driver.find_element(By.ID, "step").click()
        state = self.state()
        self.assertEqual((state["generation"], state["round"], len(state["rows"][0])), (1, 1, 12))
        self.assertIn("width=12&", self.js("return location.hash"))
        self.assertNotIn("The settings changed", self.text("run-state"))
        self.assert_no_errors()

    def test_links_name_the_run_and_refuse_what_is_out_of_bounds(self):
        # Missing names keep their defaults, inside the bounds of the link's world.
        self.open("#width=20&height=8&rounds=5&seed=9")
        self.assertEqual([self.value(n) for n in ("width", "height", "rounds", "vision")],
                         [20, 8, 5, DEFAULTS["vision"]])
        self.assertEqual((self.value("hunters"), self.value("food_cells")), (160, 0))
        state = self.state()
        self.assertEqual((len(state["rows"]), len(state["rows"][0])), (8, 20))
        self.assertFalse(self.driver.find_element(By.ID, "message").is_displayed())
        # The link field opens the same run: the same maps after the same steps.
        link = self.driver.find_element(By.ID, "link").get_attribute("value")
        self.assertTrue(link.endswith("#" + "&".join(
            "%s=%d" % (n, dict(DEFAULTS, width=20, height=8, hunters=160, food_cells=0,
                                rounds=5)[n])
            for n in PARAMETER_NAMES) + "&seed=9"), link)
        self.js("for (let i = 0; i < 7; i++) window.explorer.step()")
        seventh = self.state()
        self.open(link[link.index("#"):])
        self.js("for (let i = 0; i < 7; i++) window.explorer.step()")
        self.assertEqual(self.state(), seventh)
        self.assertIn("hunters --seed 9 < answers.txt", self.text("replay-command"))
        # The offsets take every 32-bit value, the lowest too.
        self.open("#attack_offset=-2147483648&hoard_offset=2147483647")
        self.assertEqual((self.value("attack_offset"), self.value("hoard_offset")),
                         (-2147483648, 2147483647))
        self.assertFalse(self.driver.find_element(By.ID, "message").is_displayed())

        refused = [("#width=20&height=8&hunters=161", "hunters must be 1 to 160 with this world"),
                   ("#width=76", "width must be 1 to 75"),
                   # Past 32 bits: refused, not wrapped round to 1.
                   ("#generations=4294967297",
                    "generations=4294967297 is past the 32-bit whole numbers the model takes"),
                   ("#wdth=20", "there is no parameter called wdth"),
                   ("#rounds=ten", "rounds=ten is not a whole number"),
                   ("#seed=4294967296", "seed must be 0 to 4294967295")]
        for hash_text, words in refused:
            with self.subTest(hash_text):
                self.open(hash_text)
                message = self.driver.find_element(By.ID, "message")
                self.assertTrue(message.is_displayed())
                self.assertIn(words, message.text)
                self.assertEqual(self.value("width"), DEFAULTS["width"])
                self.assert_no_errors()

    def test_keys_play_pause_and_step(self):
        self.open(fragment(EXACT_RUNS[4][1], 7))
        self.js("document.getElementById('speed').value = '30'")
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(self.state()["round"], 1)
        self.press(Keys.ARROW_DOWN)
        self.assertEqual(self.state()["round"], 2)
        self.press(Keys.SPACE)
        time.sleep(0.5)
        self.press(Keys.SPACE)
        view = self.driver.find_element(By.CSS_SELECTOR, ".view")
        self.assertEqual(view.get_attribute("data-playing"), "false")
        paused = self.state()
        self.assertGreater((paused["generation"], paused["round"]), (1, 3))
        time.sleep(0.3)
        self.assertEqual(self.state(), paused)
        # Keys typed into a field are the field's.
        field = self.driver.find_element(By.ID, "parameter-vision")
        field.send_keys(Keys.SPACE, Keys.ARROW_RIGHT)
        self.assertEqual(self.state(), paused)
        self.assert_no_errors()

    def test_as_fast_as_it_goes_runs_to_the_end_and_the_page_keeps_answering(self):
        crowded = EXACT_RUNS[5][1][:13] + [6, 100]
        self.open(fragment(crowded, 5))
        self.js("document.getElementById('speed').value = 'fast'")
        self.driver.find_element(By.ID, "play").click()
        # While it runs, a task posted to the page waits no longer than a frame or so.
        waits = []
        for _ in range(5):
            waits.append(self.driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const posted = performance.now();
                setTimeout(() => done(performance.now() - posted), 0);"""))
        self.assertLess(max(waits), 250, waits)
        deadline = time.monotonic() + 120
        while not self.state()["over"]:
            self.assertLess(time.monotonic(), deadline, "the run did not end")
            time.sleep(0.2)
        self.assertEqual((self.state()["generation"], self.state()["round"]), (6, 100))
        self.assertIn("all 6 generations ran", self.text("run-state"))
        # Both charts drew their lines.
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, ".uplot")), 2)
        self.assert_no_errors()

    def test_a_run_stops_at_the_million_generations_the_page_keeps(self):
        # One hunter alone on one square lives on: two million generations of a round.
        self.open("#width=1&height=1&hunters=1&food_cells=0&generations=2000000&rounds=1&seed=3")
        self.js("document.getElementById('speed').value = 'fast'")
        self.driver.find_element(By.ID, "play").click()
        view = self.driver.find_element(By.CSS_SELECTOR, ".view")
        deadline = time.monotonic() + 300
        while view.get_attribute("data-playing") == "true":
            self.assertLess(time.monotonic(), deadline, "the run did not stop")
            time.sleep(0.5)
        state = self.state()
        self.assertFalse(state["over"])
        self.assertGreaterEqual(state["generation"], 1000000)
        self.assertLess(state["generation"], 1010000)
        self.assertIn("the explorer keeps the census of at most a million generations",
                      self.text("run-state"))
        self.assertFalse(self.js("return window.explorer.step()"))
        self.assertEqual(self.state(), state)
        self.assert_no_errors()

    def test_the_page_fits_narrow_and_wide_windows(self):
        try:
            for width in (800, 1400):
                with self.subTest(width=width):
                    self.driver.set_window_size(width, 1000)
                    self.open(fragment(EXACT_RUNS[4][1], 7))
                    self.js("for (let i = 0; i < 25; i++) window.explorer.step()")
                    overflow = self.js("return document.documentElement.scrollWidth - "
                                       "document.documentElement.clientWidth")
                    self.assertLessEqual(overflow, 0)
                    canvas = self.driver.find_element(By.ID, "map")
                    self.assertLessEqual(canvas.rect["x"] + canvas.rect["width"], width)
                    self.screenshot("explorer-%dpx" % width)
                    self.assert_no_errors()
        finally:
            self.driver.set_window_size(1400, 1000)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("page", "hunters", "lab", "screenshots"):
        parser.add_argument("--" + option, required=True)
    known, rest = parser.parse_known_args()
    Setup.page = os.path.abspath(known.page)
    Setup.screenshots = os.path.abspath(known.screenshots)
    shared.Setup.hunters = os.path.abspath(known.hunters)
    shared.Setup.lab = Setup.lab = os.path.abspath(known.lab)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
