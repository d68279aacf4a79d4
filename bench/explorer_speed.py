#!/usr/bin/python3
"""Prints the explorer model's speed in headless Chromium, in millions of
agent-steps per second: the page at PAGE opened on FRAGMENT (a run in which
every hunter lives every round), run to its end with no map drawn.

Usage: explorer_speed.py PAGE FRAGMENT AGENT_STEPS
"""

import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def main():
    page, fragment, steps = sys.argv[1], sys.argv[2], int(sys.argv[3])
    profile = tempfile.mkdtemp(prefix="hunters-bench-")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--user-data-dir=" + profile):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    try:
        driver.get("file://" + page + fragment)
        while not driver.execute_script("return document.body.dataset.ready === 'true'"):
            time.sleep(0.05)
        # A hundred rounds at a time, as the page's own slices take them, with
        # the charts' data handed over after each.
        milliseconds = driver.execute_script("""
            const start = performance.now();
            while (window.explorer.advance(100) > 0) {}
            return performance.now() - start;""")
        print("%.2f" % (steps / milliseconds / 1e3))
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
