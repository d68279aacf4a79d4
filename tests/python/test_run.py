"""hunters.Run: its maps are the console's, its views agree with each other
and with the tables."""

import subprocess

import numpy as np
import pytest

import hunters

from conftest import dialogue_answers, program

LAST_PROMPT = "Enter sleep delay (in milliseconds, min 0): "

SHAPES = [(1, 1), (1, 22), (75, 1), (20, 10), (75, 22)]


def world_of(width, height):
    squares = width * height
    return {"width": width, "height": height, "hunters": max(1, squares // 4),
            "food_cells": squares // 3, "food_value": 5, "start_food": 6, "consumption": 1,
            "attack_cost": 2, "attack_offset": 2, "share_offset": 1, "hoard_offset": 0,
            "vision": 4, "max_power": 20, "generations": 4, "rounds": 5}


@pytest.mark.parametrize("width, height", SHAPES)
def test_maps_are_those_of_the_console(tmp_path, width, height):
    params = world_of(width, height)
    # hunters writes its two files where it runs: in the test's own directory.
    console = subprocess.run([program("HUNTERS_EXECUTABLE"), "--seed", "42"],
                             input=dialogue_answers(params), capture_output=True, text=True,
                             check=True, cwd=tmp_path).stdout
    run = hunters.Run(params, 42)
    maps = [run.map()]
    while run.step():
        maps.append(run.map())
    assert console.split(LAST_PROMPT, 1)[1] == "".join(maps) + "\n"


def test_hunters_stand_where_the_grid_has_them(small_world):
    run = hunters.Run(small_world | {"hunters": 60, "generations": 3}, 11)
    while run.step():
        table, grid = run.hunters, run.grid
        living = table[table["alive"]]
        assert list(table["id"]) == list(range(len(table)))
        assert (grid[living["y"], living["x"]] == living["id"]).all()
        assert np.count_nonzero(grid >= 0) == len(living)
        top = np.maximum(table["share_score"], table["hoard_score"])
        attacking = table["strategy"] == "attacking"
        assert (attacking == (table["attack_score"] > top)).all()


def test_the_census_closes_as_the_tables_say(small_world):
    census = hunters.run(small_world, 8)["census"]
    run = hunters.Run(small_world, 8)
    assert run.census is None and run.generation == 0
    while run.step_generation():
        row = census.iloc[run.generation - 1]
        assert run.census == {name: row[name].item() for name in run.census}
        assert run.round == small_world["rounds"]
    assert run.over and run.generation == len(census)
    assert not run.step() and not run.step_generation()


def test_a_stop_rule_ends_the_run_where_the_tables_end(small_world):
    params = small_world | {"hunters": 100, "generations": 40}
    runs = hunters.run(params, 2, tables="runs", stop_at="fixation")
    run = hunters.Run(params, 2, stop_at="fixation")
    run.run_to_end()
    assert run.over and run.generation == runs["generations_run"][0] < 40


def test_views_are_read_only(small_world):
    run = hunters.Run(small_world, 1)
    run.step()
    for view in (run.hunters, run.grid):
        with pytest.raises(ValueError):
            view[0] = 0
    with pytest.raises(AttributeError):
        run.generation = 3
