"""What the module's tests share: the programs to compare with and small worlds."""

import os
import subprocess

import pytest

SMALL_WORLD = {
    "width": 20, "height": 10, "hunters": 12, "food_cells": 30, "food_value": 5,
    "start_food": 10, "consumption": 1, "attack_cost": 2, "attack_offset": 2,
    "share_offset": 1, "hoard_offset": 0, "vision": 6, "max_power": 20,
    "generations": 5, "rounds": 12,
}


def program(variable):
    path = os.environ.get(variable)
    if not path:
        pytest.skip(f"{variable} names no program")
    return path


@pytest.fixture
def lab(tmp_path):
    """Runs hunters-lab with the arguments given, in the test's own directory;
    its standard output."""
    path = program("HUNTERS_LAB")

    def run(*arguments):
        return subprocess.run([path, *map(str, arguments)], check=True, capture_output=True,
                              text=True, cwd=tmp_path).stdout
    return run


@pytest.fixture
def lab_refusal(tmp_path):
    """Runs hunters-lab, which must refuse the arguments, in the test's own
    directory; its standard error."""
    path = program("HUNTERS_LAB")

    def run(*arguments):
        done = subprocess.run([path, *map(str, arguments)], capture_output=True, text=True,
                              cwd=tmp_path)
        assert done.returncode != 0
        return done.stderr
    return run


def lab_sets(params):
    """The parameters as hunters-lab's --set options."""
    options = []
    for name, value in params.items():
        options += ["--set", f"{name}={value}"]
    return options


def dialogue_answers(params, delay=0):
    """The answers of hunters' start-up dialogue for these parameters."""
    order = ["width", "height", "hunters", "food_cells", "food_value", "start_food",
             "consumption", "attack_cost", "attack_offset", "share_offset", "hoard_offset",
             "vision", "max_power", "generations", "rounds"]
    return "".join(f"{params[name]}\n" for name in order) + f"{delay}\n"


@pytest.fixture
def small_world():
    return dict(SMALL_WORLD)
