"""Ctrl-C stops a sweep or a run within a generation, with KeyboardInterrupt."""

import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest

# A long sweep: each generation is short, the whole takes minutes.
PROGRAM = textwrap.dedent("""
    import sys, time, hunters
    params = {"width": 75, "height": 22, "hunters": 600, "food_cells": 600, "food_value": 5,
              "start_food": 10, "consumption": 1, "attack_cost": 2, "attack_offset": 2,
              "share_offset": 1, "hoard_offset": 0, "vision": 6, "max_power": 20,
              "generations": 100000, "rounds": 10}
    print("started", flush=True)
    try:
        if sys.argv[1] == "sweep":
            hunters.sweep(params, vary={"hunters": [500, 600]}, repeat=4, seed=1, jobs=2,
                          progress=False)
        else:
            hunters.run(params, 1)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
        raise
""")


@pytest.mark.parametrize("call", ["sweep", "run"])
def test_ctrl_c_stops_with_keyboard_interrupt(call):
    environment = dict(os.environ)
    child = subprocess.Popen([sys.executable, "-c", PROGRAM, call], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, env=environment)
    try:
        assert child.stdout.readline() == "started\n"
        time.sleep(1.5)
        assert child.poll() is None, "the call ended before it was interrupted"
        asked = time.monotonic()
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=20)
        took = time.monotonic() - asked
    finally:
        child.kill()
    assert "interrupted" in out
    assert "KeyboardInterrupt" in err
    assert child.returncode != 0
    # A generation here takes milliseconds and the whole call hours: a few
    # seconds leave room for a machine under load, and for the interpreter to end.
    assert took < 5.0, f"took {took:.1f} s to stop"
