#!/usr/bin/python3
"""The explorer page in a real browser: headless Chromium from Debian, driven by
Selenium through Debian's chromedriver, as the run page's tests are.

Its maps are checked round by round against what `hunters --seed N` draws on a
redirected console for the same parameters (going back in time and in a second
world too), its census table and charts against `hunters-lab run`'s tables,
its inspector against the native model's hunters; then its controls, bounds,
links, export, keys, speed, layout and scripting interface.

Usage: explorer_browser.py --page HTML --hunters EXE --lab EXE --states EXE
           --screenshots DIR [unittest arguments, e.g. ExactTest]

EXE of --states is explorer_hunter_states, the native model's account of every
hunter and meeting at one round, which the inspector is held against.
"""

import argparse
import csv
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


FASTEST = 61  # the speed slider's notch for "as fast as it goes"

SMALL_WORLD = EXACT_RUNS[3][1]  # 20 by 10, five generations of 12 rounds, seed 42


class Setup:
    """The paths given on the command line."""
    page = screenshots = lab = states = None


def fragment(values, seed):
    return "#" + "&".join("%s=%d" % pair for pair in zip(PARAMETER_NAMES, values)) + \
        "&seed=%d" % seed


def console_maps(values, seed, work):
    """The maps `hunters --seed N` draws, one list of rows per map, the empty world first."""
    os.makedirs(work, exist_ok=True)
    rows, _ = shared.run_console(write_answers(values, work), seed, work)
    height = values[1]
    return [rows[i:i + height] for i in range(0, len(rows), height)]


def lab_tables(values, seed, work):
    """The census and rounds tables of `hunters-lab run`, each a list of rows by column."""
    os.makedirs(work, exist_ok=True)
    answers = write_answers(values, work)
    census, rounds = os.path.join(work, "census.csv"), os.path.join(work, "rounds.csv")
    subprocess.run([Setup.lab, "run", "--seed", str(seed), "--answers", answers, "--csv", census,
                    "--rounds-csv", rounds], check=True, capture_output=True, timeout=300)
    tables = []
    for path in (census, rounds):
        with open(path) as table:
            tables.append([{name: float(value) for name, value in row.items()}
                           for row in csv.DictReader(table)])
    return tables


def native_moment(values, seed, rounds):
    """The native model's living hunters by square and the meetings of the
    round that ends `rounds` rounds from the start."""
    out = subprocess.run([Setup.states, str(seed), str(rounds)] + [str(v) for v in values],
                         check=True, capture_output=True, text=True, timeout=60).stdout
    hunters, meetings = {}, []
    for line in out.splitlines():
        fields = line.split()
        if fields[0] == "hunter":
            number = [int(f) for f in fields[1:4]] + [fields[4]] + [int(f) for f in fields[5:]]
            hunter_id, x, y, strategy, food, power, attack, share, hoard = number
            hunters[(x, y)] = {"id": hunter_id, "strategy": strategy, "food": food, "power": power,
                               "scores": {"attack": attack, "share": share, "hoard": hoard}}
        else:
            meetings.append((int(fields[1]), int(fields[2]), fields[3]))
    return hunters, meetings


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

    def settle(self):
        """Waits for the page's next frames, when advance() has its map drawn."""
        self.driver.execute_async_script("""const done = arguments[arguments.length - 1];
            requestAnimationFrame(() => requestAnimationFrame(() => done()));""")

    def set_speed(self, notch):
        """Moves the speed slider as a hand would: its value, then its input event."""
        self.js("const s = document.getElementById('speed'); s.value = arguments[0];"
                "s.dispatchEvent(new Event('input', {bubbles: true}))", str(notch))

    def refusal(self, call):
        """The exception a call of window.explorer throws: its name and message, or None."""
        return self.js("try { window.explorer.%s; return null; } catch (e) {"
                       " return [e.name, e.message]; }" % call)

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

    def test_the_bound_moved_is_said_beside_the_control_moved(self):
        self.open()
        self.set_value("width", 10)
        said = self.text("said-width")
        self.assertIn("hunters set to 150: it must be 1 to 150 with this world", said)
        self.assertIn("food_cells set to 0: it must be only 0 with this world", said)
        self.assertEqual(self.text("said-hunters"), "")
        # The next move says its own, and the old words go.
        self.set_value("height", 5)
        self.assertEqual(self.text("said-width"), "")
        self.assertIn("hunters set to 50", self.text("said-height"))
        self.assert_no_errors()

    def test_each_kind_of_control_marks_the_run_stale(self):
        """Every parameter typed, its slider, the seed typed, New seed and a
        script's set(): each stops the run on show from being the settings'."""
        changes = [("parameter " + name, (lambda n=name: self.set_value(
            n, DEFAULTS[n] - 1 if n in ("width", "height", "hunters", "food_cells") else DEFAULTS[n] + 1)))
            for name in PARAMETER_NAMES]
        changes += [
            ("slider of hunters", lambda: self.js(
                "const s = document.querySelector('#parameter-hunters ~ input[type=range]');"
                "s.value = 100; s.dispatchEvent(new Event('input', {bubbles: true}))")),
            ("seed typed", lambda: self.set_seed_field(77)),
            ("New seed", lambda: self.driver.find_element(By.ID, "new-seed").click()),
            ("set() of a parameter", lambda: self.js("window.explorer.set('vision', 9)")),
            ("set() of the seed", lambda: self.js("window.explorer.set('seed', 5)")),
        ]
        for what, change in changes:
            with self.subTest(what):
                self.open()
                self.js("window.explorer.advance(3)")
                self.assertEqual(self.js("return document.querySelector('.view').dataset.stale"), "false")
                change()
                self.assertEqual(self.js("return document.querySelector('.view').dataset.stale"), "true")
                self.assertIn("The settings changed", self.text("run-state"))
                self.assertTrue(self.driver.find_element(By.ID, "set-up").get_attribute("class")
                                .find("wanted") >= 0)
                # The next step starts a run with the new settings.
                self.js("window.explorer.step()")
                state = self.state()
                self.assertEqual((state["generation"], state["round"]), (1, 1))
                self.assertEqual(self.js("return document.querySelector('.view').dataset.stale"), "false")
                self.assert_no_errors()

    def test_a_control_changed_while_playing_stops_the_run_and_mixes_nothing(self):
        changes = [("a parameter typed", lambda: self.set_value("vision", 7)),
                   ("the seed typed", lambda: self.set_seed_field(8)),
                   ("the timeline moved", lambda: self.js(
                       "const t = document.getElementById('timeline'); t.value = 2;"
                       "t.dispatchEvent(new Event('input', {bubbles: true}))"))]
        for what, change in changes:
            with self.subTest(what):
                self.open(fragment(SMALL_WORLD[:13] + [50, 12], 42))
                self.set_speed(30)
                self.driver.find_element(By.ID, "play").click()
                time.sleep(0.4)
                change()
                view = self.driver.find_element(By.CSS_SELECTOR, ".view")
                self.assertEqual(view.get_attribute("data-playing"), "false")
                stopped = self.state()
                time.sleep(0.3)
                self.assertEqual(self.state(), stopped)
                # The map on show is still the run's own at its round.
                maps = console_maps(SMALL_WORLD[:13] + [50, 12], 42,
                                    os.path.join(self.scratch, "while-" + what.replace(" ", "-")))
                self.assertEqual(stopped["rows"], maps[stopped["position"]])
                self.assert_no_errors()

    def set_seed_field(self, seed):
        field = self.driver.find_element(By.ID, "seed")
        field.send_keys(Keys.CONTROL + "a")
        field.send_keys(str(seed), Keys.TAB)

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
                   ("#seed=4294967296", "seed must be 0 to 4294967295"),
                   ("#seed=-5", "seed must be 0 to 4294967295"),
                   ("#compare=wdth%3D3", "compare: there is no parameter called wdth")]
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
        self.set_speed(30)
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
        self.set_speed(FASTEST)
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
        self.set_speed(FASTEST)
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


class InspectorTest(ExplorerTestCase):
    """The inspector shows what the native model holds at the same round."""

    def inspected(self, x, y):
        return self.js("return window.explorer.hunterAt(arguments[0], arguments[1])", x, y)

    def test_every_square_is_the_native_models_at_the_same_round(self):
        values, seed = SMALL_WORLD, 42
        self.open(fragment(values, seed))
        self.js("window.explorer.advance(100000)")
        rounds = values[14]
        # A round early in the run, one mid-generation, the first of a later
        # generation and the last: reached by going back in time.
        for generation, round_ in [(1, 1), (2, 7), (4, 1), (5, rounds), (1, 3)]:
            with self.subTest(generation=generation, round=round_):
                self.js("window.explorer.goTo(arguments[0], arguments[1])", generation, round_)
                position = (generation - 1) * rounds + round_
                hunters, meetings = native_moment(values, seed, position)
                rows = self.state()["rows"]
                for y, row in enumerate(rows):
                    for x, symbol in enumerate(row):
                        shown = self.inspected(x, y)
                        if (x, y) in hunters:
                            expected = hunters[(x, y)]
                            hunter = shown["hunter"]
                            self.assertEqual(shown["kind"], "hunter")
                            self.assertEqual({k: hunter[k] for k in expected}, expected)
                            met = [(m["with"], m["outcome"]) for m in hunter["met"]]
                            self.assertEqual(met, [(b if a == expected["id"] else a, outcome)
                                                   for a, b, outcome in meetings
                                                   if expected["id"] in (a, b)])
                        elif symbol == "+":
                            self.assertEqual(shown, {"x": x, "y": y, "kind": "food", "food": values[4]})
                        else:
                            self.assertEqual(shown, {"x": x, "y": y, "kind": "empty"})
                self.assertEqual(len(hunters), sum(self.state()["living"].values()))
                self.assert_no_errors()

    def test_a_click_or_the_keys_choose_the_square_and_it_follows_time(self):
        values, seed = SMALL_WORLD, 42
        self.open(fragment(values, seed))
        self.js("window.explorer.advance(15)")
        hunters, _ = native_moment(values, seed, 15)
        (x, y), expected = sorted(hunters.items())[0]
        canvas = self.driver.find_element(By.ID, "map")
        square = canvas.rect["width"] / values[0]
        ActionChains(self.driver).move_to_element_with_offset(
            canvas, int((x + 0.5) * square - canvas.rect["width"] / 2),
            int((y + 0.5) * square - canvas.rect["height"] / 2)).click().perform()
        panel = self.text("inspector-text")
        self.assertIn("Square %d, %d" % (x, y), panel)
        self.assertIn("Hunter %d, %s" % (expected["id"], expected["strategy"]), panel)
        fact = lambda name: self.driver.find_element(
            By.CSS_SELECTOR, "#inspector-text [data-fact=%s]" % name).text
        self.assertEqual((fact("food"), fact("power")), (str(expected["food"]), str(expected["power"])))
        # The keys move it from there, on the focused map, and do not step the run.
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(self.state()["position"], 15)
        self.assertIn("Square %d, %d" % (min(x + 1, values[0] - 1), y), self.text("inspector-text"))
        self.press(Keys.ARROW_LEFT, Keys.ARROW_DOWN)
        self.assertIn("Square %d, %d" % (x, min(y + 1, values[1] - 1)), self.text("inspector-text"))
        self.press(Keys.ARROW_UP)
        # Going back a round, the inspector shows that round's hunter.
        self.driver.find_element(By.ID, "back").click()
        earlier, _ = native_moment(values, seed, 14)
        if (x, y) in earlier:
            self.assertEqual(fact("food"), str(earlier[(x, y)]["food"]))
        else:
            self.assertNotIn("Hunter %d," % expected["id"], self.text("inspector-text"))
        self.assertIn("round 2", self.text("inspector-text"))
        self.assert_no_errors()


class TimeTest(ExplorerTestCase):
    """Back a round, the timeline, goTo and the speed slider."""

    def test_back_and_go_to_give_the_maps_of_those_rounds(self):
        values, seed = SMALL_WORLD, 42
        maps = console_maps(values, seed, os.path.join(self.scratch, "time"))
        last = len(maps) - 1
        self.open(fragment(values, seed))
        self.assertEqual(self.js("return window.explorer.advance(100000)"), last)
        rounds = values[14]
        where = lambda: self.state()["position"]
        moves = [
            ("back(1)", lambda: self.js("return window.explorer.back(1)"), last - 1),
            ("back(5)", lambda: self.js("return window.explorer.back(5)"), last - 6),
            ("goTo(2, 3)", lambda: self.js("return window.explorer.goTo(2, 3)"), rounds + 3),
            ("goTo(0, 0)", lambda: self.js("return window.explorer.goTo(0, 0)"), 0),
            ("goTo(5, 12)", lambda: self.js("return window.explorer.goTo(5, 12)"), last),
            ("back past the start", lambda: self.js("return window.explorer.back(1000)"), 0),
            ("the timeline", lambda: self.js(
                "const t = document.getElementById('timeline'); t.value = 30;"
                "t.dispatchEvent(new Event('input', {bubbles: true}))"), 30),
            ("the Back button", lambda: self.driver.find_element(By.ID, "back").click(), 29),
            ("the left arrow", lambda: self.press(Keys.ARROW_LEFT), 28),
            ("a step after going back", lambda: self.js("return window.explorer.step()"), 29),
        ]
        for what, move, position in moves:
            with self.subTest(what):
                move()
                self.assertEqual(where(), position)
                self.assertEqual(self.state()["rows"], maps[position])
                self.assertEqual(self.js("return Number(document.getElementById('timeline').max)"), last)
        # Going on from a round gone back to gives the rounds the run gave.
        later = self.js("""const maps = [];
            while (window.explorer.step()) maps.push(window.explorer.state().rows);
            return maps;""")
        self.assertEqual(later, maps[30:])
        self.assert_no_errors()

    def test_the_speed_slider_changed_while_playing_goes_on_at_the_new_speed(self):
        # It lives on for at least 2000 generations of 10 rounds.
        long_run = [20, 8, 30, 40, 5, 10, 1, 2, 0, 1, 0, 3, 20, 1000000, 10]
        self.open(fragment(long_run, 42))
        self.set_speed(1)
        self.assertEqual(self.text("speed-words"), "1 map a second")
        self.driver.find_element(By.ID, "play").click()
        time.sleep(1.5)
        slow = self.state()["position"]
        self.assertLessEqual(slow, 3)
        # Faster while it plays: it keeps playing, now at 60 maps a second.
        self.set_speed(60)
        self.assertEqual(self.text("speed-words"), "60 maps a second")
        time.sleep(1.5)
        view = self.driver.find_element(By.CSS_SELECTOR, ".view")
        self.assertEqual(view.get_attribute("data-playing"), "true")
        quick = self.state()["position"]
        self.assertGreater(quick - slow, 20)
        # As fast as it goes, then slow again, and it is still the same run.
        self.set_speed(FASTEST)
        self.assertEqual(self.text("speed-words"), "as fast as it goes")
        time.sleep(1)
        self.assertEqual(view.get_attribute("data-playing"), "true")
        fastest = self.state()["position"]
        self.assertGreater(fastest - quick, 200)
        self.set_speed(2)
        self.assertEqual(view.get_attribute("data-playing"), "true")
        self.press(Keys.SPACE)
        self.assertEqual(view.get_attribute("data-playing"), "false")
        paused = self.state()["position"]
        time.sleep(0.3)
        self.assertEqual(self.state()["position"], paused)
        # Back from far on, through the checkpoints: the map is the console's
        # at that round (a run that ends with that generation draws the same).
        self.js("window.explorer.goTo(150, 3)")
        maps = console_maps(long_run[:13] + [150, 10], 42, os.path.join(self.scratch, "speed"))
        self.assertEqual(self.state()["rows"], maps[1493])
        self.assert_no_errors()


class ChartsTest(ExplorerTestCase):
    """Each chart draws the measures of the lab's tables, and follows the run."""

    def chart(self, chart_id):
        self.js("window.explorer.showChart(arguments[0], true)", chart_id)
        return self.js("return window.explorer.chartData(arguments[0])", chart_id)

    def test_every_chart_draws_the_labs_rounds_and_census_tables(self):
        values, seed = SMALL_WORLD, 42
        census, rounds = lab_tables(values, seed, os.path.join(self.scratch, "charts"))
        self.open(fragment(values, seed))
        self.js("window.explorer.advance(100000)")
        strategies = ["attacking", "sharing", "hoarding", "undecided"]
        classes = strategies[:3]

        def share(row, name):
            total = sum(row["alive_" + s] for s in strategies)
            return None if total == 0 else row["alive_" + name] / total
        expected = {
            "living": (rounds, [lambda r, s=s: r["alive_" + s] for s in strategies]),
            "shares": (rounds, [lambda r, s=s: share(r, s) for s in strategies]),
            "meetings": (rounds, [lambda r, o=o: r["meetings_" + o]
                                  for o in ("fight", "sharing", "nothing")]),
            "food": (rounds, [lambda r: r["food_on_grid"], lambda r: r["food_held"]]),
            "census": (census, [f for c in classes for f in (
                lambda r, c=c: r["start_" + c], lambda r, c=c: r["end_%s_alive" % c])]),
            "power": (census, [lambda r, c=c: r["avg_power_" + c] for c in classes] +
                      [lambda r: r["avg_power"]]),
        }
        self.assertEqual(sorted(self.js("return window.explorer.charts().all")),
                         sorted(list(expected) + ["compared"]))
        for chart_id, (table, series) in expected.items():
            with self.subTest(chart_id):
                data = self.chart(chart_id)
                self.assertEqual(data[0], list(range(1, len(table) + 1)))
                self.assertEqual(len(data), 1 + len(series))
                for drawn, value in zip(data[1:], series):
                    wanted = [value(row) for row in table]
                    self.assertEqual(len(drawn), len(wanted))
                    for got, want in zip(drawn, wanted):
                        if want is None:
                            self.assertIsNone(got)
                        else:
                            self.assertAlmostEqual(got, want, places=12)
        # Back in time, each chart shows the rounds and generations up to the map.
        self.js("window.explorer.goTo(3, 5)")
        self.assertEqual(self.chart("living")[0], list(range(1, 2 * values[14] + 6)))
        self.assertEqual(self.chart("census")[0], [1, 2])
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#chart-list .uplot")), 6)
        # And the script's tables are the lab's, up to the map on show.
        for table, call, count in [(rounds, "rounds", 2 * values[14] + 5), (census, "census", 2)]:
            rows = self.js("return window.explorer.%s()" % call)
            self.assertEqual(len(rows), count)
            # The lab's columns after the run's own, in order.
            columns = self.js("return Object.keys(window.explorer.%s()[0])" % call)
            self.assertEqual(columns, list(table[0])[-len(columns):])
            self.assertEqual(rows, [{k: row[k] for k in rows[0]} for row in table[:count]])
        self.assert_no_errors()

    def test_the_living_chart_is_the_models_own_count_round_by_round(self):
        self.open(fragment(EXACT_RUNS[1][1], 11))  # a run that dies out
        strategies = ["attacking", "sharing", "hoarding", "undecided"]
        while True:
            ran = self.js("return window.explorer.step()")
            state = self.state()
            data = self.js("return window.explorer.chartData('living')")
            self.assertEqual(data[0][-1] if data[0] else 0, state["position"])
            if state["position"] > 0:
                self.assertEqual([column[-1] for column in data[1:]],
                                 [state["living"][s] for s in strategies])
            if not ran:
                break
        self.assertTrue(state["over"])
        self.assert_no_errors()


class ScriptTest(ExplorerTestCase):
    """window.explorer: what it sets and reads, and what it refuses."""

    def test_set_and_get_move_the_controls(self):
        self.open()
        got = self.js("return window.explorer.set('width', 10)")
        self.assertEqual((got["width"], got["hunters"], got["food_cells"]), (10, 150, 0))
        self.assertEqual(self.value("width"), 10)
        self.assertIn("hunters set to 150", self.text("said-width"))
        self.js("window.explorer.set('seed', 4294967295)")
        self.assertEqual(self.js("return window.explorer.get().seed"), 4294967295)
        self.js("window.explorer.setUp()")
        state = self.state()
        self.assertEqual((len(state["rows"][0]), state["position"]), (10, 0))
        self.assertIn("seed=4294967295", self.js("return location.hash"))
        self.assert_no_errors()

    def test_bad_arguments_throw_clear_exceptions(self):
        self.open(fragment(SMALL_WORLD, 42))
        self.js("window.explorer.advance(20)")
        cases = [
            ("advance(2**32 + 3)", "RangeError", "advance(n): n must be 0 to 2147483647, not 4294967299"),
            ("advance(-1)", "RangeError", "advance(n): n must be 0 to 2147483647, not -1"),
            ("advance(2.5)", "TypeError", "advance(n): n must be a whole number, not 2.5"),
            ("advance('3')", "TypeError", "advance(n): n must be a whole number, not 3"),
            ("advance()", "TypeError", "advance(n): n must be a whole number, not undefined"),
            ("back(NaN)", "TypeError", "back(n): n must be a whole number, not NaN"),
            ("back(2**31)", "RangeError", "back(n): n must be 0 to 2147483647, not 2147483648"),
            ("goTo(1, 13)", "RangeError", "goTo: round must be 1 to 12"),
            ("goTo(0, 1)", "RangeError", "goTo: round must be 1 to 12"),
            ("goTo(3, 1)", "RangeError", "generation 3, round 1 has not been run yet"),
            ("goTo(-1, 1)", "RangeError", "goTo: generation must be 0 to 2147483647, not -1"),
            ("hunterAt(20, 0)", "RangeError", "x must be 0 to 19, not 20"),
            ("hunterAt(0, 1.5)", "TypeError", "y must be a whole number, not 1.5"),
            ("set('hunters', 201)", "RangeError", "hunters must be 1 to 200 with this world"),
            ("set('vision', 0)", "RangeError", "vision must be 1 or more"),
            ("set('width', 2**31)", "RangeError", "width must be -2147483648 to 2147483647"),
            ("set('wdth', 3)", "RangeError", "there is no parameter called wdth"),
            ("set('seed', -5)", "RangeError", "seed must be 0 to 4294967295, not -5"),
            ("set('seed', 2**32)", "RangeError", "seed must be 0 to 4294967295, not 4294967296"),
            ("showChart('pie')", "RangeError", "there is no chart called pie"),
            ("compare({wdth: 3})", "RangeError", "there is no parameter called wdth"),
            ("compare({hunters: 5000})", "RangeError", "in the second world, hunters must be 1 to 200"),
        ]
        before = self.state()
        for call, name, words in cases:
            with self.subTest(call):
                refused = self.refusal(call)
                self.assertIsNotNone(refused, call + " did not throw")
                self.assertEqual(refused[0], name)
                self.assertIn(words, refused[1])
        # Nothing refused changed the run or the controls.
        self.assertEqual(self.state(), before)
        self.assertEqual(self.value("hunters"), SMALL_WORLD[2])
        self.assertIsNone(self.js("return window.explorer.secondState()"))
        self.assert_no_errors()

    def test_advance_stops_at_the_generation_limit_and_the_page_lives_on(self):
        # One hunter alone on one square lives on: ten million rounds asked for.
        self.open("#width=1&height=1&hunters=1&food_cells=0&generations=2000000&rounds=1&seed=3")
        limit = self.js("return window.explorer.generationLimit")
        self.assertEqual(limit, 1000000)
        self.driver.set_script_timeout(300)
        ran = self.js("return window.explorer.advance(10000000)")
        self.assertEqual(ran, limit)
        state = self.state()
        self.assertEqual((state["generation"], state["over"]), (limit, False))
        self.settle()
        self.assertIn("the explorer keeps the census of at most a million generations",
                      self.text("run-state"))
        self.assertEqual(self.js("return window.explorer.advance(5)"), 0)
        self.assertFalse(self.js("return window.explorer.step()"))
        # Still alive: it goes back and answers.
        self.js("window.explorer.back(3)")
        self.assertEqual(self.state()["generation"], limit - 3)
        self.assertEqual(self.js("return window.explorer.census().length"), limit - 3)
        self.assert_no_errors()


class CompareTest(ExplorerTestCase):
    """A second world, stepped in lockstep beside the first."""

    def test_the_second_world_is_hunters_with_its_parameters(self):
        values, seed = SMALL_WORLD, 42
        changed = list(values)
        changed[7], changed[11] = 0, 9  # free attacks, long vision
        work = os.path.join(self.scratch, "compare")
        first_maps = console_maps(values, seed, os.path.join(work, "first"))
        second_maps = console_maps(changed, seed, os.path.join(work, "second"))
        self.open(fragment(values, seed))
        self.driver.find_element(By.ID, "show-compare").click()
        field = self.driver.find_element(By.ID, "compare-changes")
        field.send_keys("attack_cost=0&vision=9")
        self.driver.find_element(By.ID, "compare-start").click()
        self.assertTrue(self.driver.find_element(By.ID, "second-map").is_displayed())
        self.assertIn("compare=attack_cost%3D0%26vision%3D9", self.js("return location.hash"))
        both = self.js("""const maps = [[window.explorer.state().rows, window.explorer.secondState().rows]];
            while (window.explorer.step())
              maps.push([window.explorer.state().rows, window.explorer.secondState().rows]);
            return maps;""")
        self.assertEqual([m[0] for m in both], first_maps)
        self.assertEqual([m[1] for m in both], second_maps)
        # Back in time both go, and the chart of both draws each world's living.
        self.js("window.explorer.goTo(2, 4)")
        self.assertEqual(self.js("return window.explorer.secondState().rows"), second_maps[16])
        data = self.js("return window.explorer.chartData('compared')")
        labels = self.js("return window.explorer.chartLabels('compared')")
        second_living = self.js("""const rows = []; for (let p = 1; p <= 16; p++) {
            window.explorer.goTo(Math.ceil(p / 12), p - 12 * (Math.ceil(p / 12) - 1));
            rows.push(window.explorer.secondState().living); } return rows;""")
        for i, label in enumerate(labels):
            if label.endswith(", second world"):
                strategy = label.split(",")[0]
                self.assertEqual(data[i + 1], [row[strategy] for row in second_living])
        # The link opens the same comparison.
        link = self.driver.find_element(By.ID, "link").get_attribute("value")
        self.open(link[link.index("#"):])
        self.js("window.explorer.advance(7)")
        self.assertEqual(self.js("return window.explorer.secondState().rows"), second_maps[7])
        # Stop comparing: one world again.
        self.driver.find_element(By.ID, "compare-stop").click()
        self.assertIsNone(self.js("return window.explorer.secondState()"))
        self.assertFalse(self.driver.find_element(By.ID, "second-map").is_displayed())
        self.assert_no_errors()


class LayoutTest(ExplorerTestCase):
    """What is in view at 800 and 1400 pixels wide, 1000 high."""

    def set_viewport(self, width, height):
        self.driver.set_window_size(width, height)
        inner = self.js("return [innerWidth, innerHeight]")
        self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def box(self, selector):
        return self.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};", selector)

    def test_the_page_fits_narrow_and_wide_windows(self):
        try:
            for width in (800, 1400):
                with self.subTest(width=width):
                    self.set_viewport(width, 1000)
                    self.open(fragment(EXACT_RUNS[4][1], 7))
                    self.assertEqual(self.js("return [innerWidth, innerHeight]"), [width, 1000])
                    self.js("for (let i = 0; i < 25; i++) window.explorer.step()")
                    overflow = self.js("return document.documentElement.scrollWidth - "
                                       "document.documentElement.clientWidth")
                    self.assertLessEqual(overflow, 0)
                    canvas = self.driver.find_element(By.ID, "map")
                    self.assertLessEqual(canvas.rect["x"] + canvas.rect["width"], width)
                    figures = self.driver.find_elements(By.CSS_SELECTOR, "#chart-list figure")
                    self.assertEqual(len(figures), 2)
                    charts = [self.box("#chart-list figure:nth-child(%d)" % i) for i in (1, 2)]
                    map_box = self.box("#map")
                    if width == 1400:
                        # The map, the controls of play and two charts, all without scrolling.
                        for box in [map_box, self.box("#play"), self.box("#speed"),
                                    self.box("#timeline")] + charts:
                            self.assertLessEqual(box["bottom"], 1000, box)
                            self.assertLessEqual(box["right"], 1400, box)
                    else:
                        # The charts right after the map and its controls, before the rest.
                        self.assertLess(charts[0]["top"] - map_box["bottom"], 320)
                        self.assertLess(charts[0]["top"], self.box(".inspector")["top"])
                        self.assertLess(charts[0]["top"], self.box(".settings")["top"])
                    self.screenshot("explorer-%dpx" % width)
                    self.assert_no_errors()
        finally:
            self.driver.set_window_size(1400, 1000)

    def test_with_the_panels_open_nothing_scrolls_sideways(self):
        try:
            for width in (800, 1400):
                with self.subTest(width=width):
                    self.set_viewport(width, 1000)
                    self.open(fragment(EXACT_RUNS[4][1], 7) + "&compare=attack_cost%3D0")
                    self.js("window.explorer.advance(25); window.explorer.hunterAt(4, 4)")
                    self.settle()
                    self.driver.find_element(By.ID, "show-about").click()
                    about = self.driver.find_element(By.ID, "about")
                    self.assertTrue(about.is_displayed())
                    self.assertIn("1 Purpose", about.text)
                    # The model's text, and not a link out of the page; the page
                    # fetched nothing, and names nothing to fetch.
                    self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#about a"), [])
                    self.assertEqual(self.js("return performance.getEntriesByType('resource').length"), 0)
                    self.assertEqual(self.js("""return [...document.querySelectorAll('[src], [href]')]
                        .map((e) => e.getAttribute('src') || e.getAttribute('href'))
                        .filter((a) => !a.startsWith('#'))"""), [])
                    self.assertTrue(self.driver.find_element(By.ID, "second-map").is_displayed())
                    overflow = self.js("return document.documentElement.scrollWidth - "
                                       "document.documentElement.clientWidth")
                    self.assertLessEqual(overflow, 0)
                    self.screenshot("explorer-%dpx-about-inspector-compare" % width)
                    self.driver.find_element(By.CSS_SELECTOR, "[data-closes=about]").click()
                    self.assertFalse(about.is_displayed())
                    self.driver.find_element(By.ID, "show-tries").click()
                    tries = self.driver.find_elements(By.CSS_SELECTOR, "#try-list a")
                    self.assertTrue(4 <= len(tries) <= 6)
                    self.screenshot("explorer-%dpx-tries" % width)
                    self.assert_no_errors()
        finally:
            self.driver.set_window_size(1400, 1000)

    def test_each_thing_to_try_opens_a_run_with_its_question(self):
        self.open()
        self.driver.find_element(By.ID, "show-tries").click()
        count = len(self.driver.find_elements(By.CSS_SELECTOR, "#try-list a"))
        for i in range(count):
            with self.subTest(i):
                item = self.driver.find_elements(By.CSS_SELECTOR, "#try-list li")[i]
                self.assertIn("?", item.text)
                href = item.find_element(By.TAG_NAME, "a").get_attribute("href")
                item.find_element(By.TAG_NAME, "a").click()
                self.assertFalse(self.driver.find_element(By.ID, "message").is_displayed())
                for pair in href[href.index("#") + 1:].split("&"):
                    name, value = pair.split("=", 1)
                    if name != "compare":
                        self.assertEqual(self.value(name), int(value))
                self.assertEqual(self.state()["position"], 0)
                self.assertEqual(self.js("return window.explorer.secondState() !== null"),
                                 "compare=" in href)
        self.assert_no_errors()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("page", "hunters", "lab", "states", "screenshots"):
        parser.add_argument("--" + option, required=True)
    known, rest = parser.parse_known_args()
    Setup.page = os.path.abspath(known.page)
    Setup.screenshots = os.path.abspath(known.screenshots)
    Setup.states = os.path.abspath(known.states)
    shared.Setup.hunters = os.path.abspath(known.hunters)
    shared.Setup.lab = Setup.lab = os.path.abspath(known.lab)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
