"""Errors are Python exceptions in the lab's words, and never a crash."""

import pytest

import hunters

from conftest import lab_sets


@pytest.mark.parametrize("changes", [
    {"width": 0}, {"height": 256}, {"hunters": 201}, {"food_cells": 189}, {"vision": 0},
    {"food_value": -1}, {"generations": 0},
])
def test_out_of_bounds_is_a_value_error_in_the_labs_words(lab_refusal, small_world, changes):
    params = small_world | changes
    refusal = lab_refusal("run", *lab_sets(params), "--seed", 1)
    with pytest.raises(ValueError) as error:
        hunters.run(params, 1)
    assert str(error.value) and str(error.value) in refusal
    with pytest.raises(ValueError, match=str(error.value).split(" ")[0]):
        hunters.Run(params, 1)


def test_a_sweep_names_the_combination_out_of_bounds(lab_refusal, small_world):
    base = {name: value for name, value in small_world.items() if name != "width"}
    refusal = lab_refusal("sweep", *lab_sets(base), "--vary", "width=1:3", "--seed", 1, "--csv",
                          "unused.csv")
    with pytest.raises(ValueError) as error:
        hunters.sweep(small_world | {"width": [1, 2, 3]}, seed=1, progress=False)
    assert str(error.value) in refusal


@pytest.mark.parametrize("name, near", [("widht", "width"), ("hunter", "hunters"),
                                        ("food", "food_cells"), ("visoin", "vision")])
def test_a_bad_name_suggests_the_near_one(small_world, name, near):
    with pytest.raises(ValueError, match=f"unknown parameter '{name}'; did you mean '{near}'"):
        hunters.run(small_world | {name: 3}, 1)
    with pytest.raises(ValueError, match=f"did you mean '{near}'"):
        hunters.sweep(small_world, vary={name: [1, 2]}, seed=1)


@pytest.mark.parametrize("call, error", [
    (lambda p: hunters.run(p | {"width": 2.5}, 1), TypeError),
    (lambda p: hunters.run(p | {"width": "20"}, 1), TypeError),
    (lambda p: hunters.run(p | {"width": None}, 1), TypeError),
    (lambda p: hunters.run(p | {"width": True}, 1), TypeError),
    (lambda p: hunters.run([1, 2], 1), TypeError),
    (lambda p: hunters.run(p | {"width": 2**40}, 1), ValueError),
    (lambda p: hunters.run(p | {"attack_offset": -2**63}, 1), ValueError),
    (lambda p: hunters.run({"width": 20}, 1), ValueError),
    (lambda p: hunters.run(p, -1), ValueError),
    (lambda p: hunters.run(p, 2**32), ValueError),
    (lambda p: hunters.run(p, "7"), TypeError),
    (lambda p: hunters.run(p, 1, tables=("census", "agent")), ValueError),
    (lambda p: hunters.run(p, 1, tables=[3]), TypeError),
    (lambda p: hunters.run(p, 1, stop_at="never"), ValueError),
    (lambda p: hunters.run(p, 1, stop_at="fixation:0"), ValueError),
    (lambda p: hunters.run("/no/such/answers.txt", 1), ValueError),
    (lambda p: hunters.sweep(p, seed=1, jobs=0), ValueError),
    (lambda p: hunters.sweep(p, seed=1, jobs=10**6), ValueError),
    (lambda p: hunters.sweep(p, seed=1, repeat=0), ValueError),
    (lambda p: hunters.sweep(p, seed=1, vary={"hunters": []}), ValueError),
    (lambda p: hunters.sweep(p, seed=1, vary={"hunters": "9:1"}), ValueError),
    (lambda p: hunters.sweep(p, seed=1, vary={"hunters": 5}), TypeError),
    (lambda p: hunters.sweep(p, seed=1, vary={"hunters": range(10**9)}), ValueError),
    (lambda p: hunters.Run(p, 2**33), ValueError),
])
def test_bad_arguments_raise(small_world, call, error):
    with pytest.raises(error):
        call(small_world)


def test_huge_values_within_bounds_run(small_world):
    params = small_world | {"start_food": 2**31 - 1, "food_value": 2**31 - 1,
                            "max_power": 2**31 - 1, "attack_cost": 2**31 - 1,
                            "attack_offset": -2**31, "share_offset": 2**31 - 1,
                            "vision": 2**31 - 1, "generations": 3, "rounds": 3}
    census = hunters.run(params, 1)
    assert len(census["census"]) == 3
    run = hunters.Run(params, 1)
    run.run_to_end()
    assert run.over


def test_parameters_give_the_bounds_of_the_world(small_world):
    table = hunters.parameters().set_index("name")
    assert table.loc["width", "highest"] > 1 and table.loc["width", "lowest"] == 1
    widest = table.loc["width", "highest"] * table.loc["height", "highest"]
    assert table.loc["hunters", "highest"] == widest
    assert table.loc["food_cells", "bounded_by"] == ("width", "height", "hunters")
    here = hunters.parameters(small_world).set_index("name")
    assert here.loc["hunters", "highest"] == 200
    assert here.loc["food_cells", "highest"] == 188
    assert here.loc["hunters", "bounds"] == "1 to 200 with this world"
