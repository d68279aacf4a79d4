"""Measures of one's own: called at every round or generation, as columns."""

import numpy as np
import pytest

import hunters


def living(run):
    return int(run.hunters["alive"].sum())


def mean_power(run):
    return float(run.hunters["power"].mean())


ALIVE_ROUNDS = ["alive_attacking", "alive_sharing", "alive_hoarding", "alive_undecided"]
ALIVE_CENSUS = ["end_attacking_alive", "end_sharing_alive", "end_hoarding_alive"]


def test_round_measures_are_columns_of_the_rounds_table(small_world):
    rounds = hunters.run(small_world, 5, tables="rounds",
                         measures={"living": living, "mean_power": mean_power})
    assert rounds["living"].dtype == "int64" and rounds["mean_power"].dtype == "float64"
    assert (rounds["living"] == rounds[ALIVE_ROUNDS].sum(axis=1)).all()
    plain = hunters.run(small_world, 5, tables="rounds")
    assert rounds.drop(columns=["living", "mean_power"]).equals(plain)


@pytest.mark.parametrize("jobs", [1, 2])
def test_generation_measures_follow_the_census_in_a_sweep(small_world, jobs):
    tables = hunters.sweep(small_world, vary={"hunters": [4, 30, 90]}, repeat=2, seed=3,
                           jobs=jobs, tables="runs", measures={"living": living},
                           measure_every="generation", stop_at="fixation", progress=False)
    census = tables["census"]
    assert (census["living"] == census[ALIVE_CENSUS].sum(axis=1)).all()
    assert len(tables["runs"]) == 6


def test_a_measure_sees_the_round_it_is_called_for(small_world):
    seen = []
    hunters.run(small_world | {"generations": 2, "rounds": 3}, 1,
                measures={"where": lambda run: seen.append((run.generation, run.round)) or 0})
    assert seen == [(1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (2, 3)]


class Trouble(Exception):
    pass


def failing(run):
    if run.generation == 2:
        raise Trouble("measured too far")
    return 1


@pytest.mark.parametrize("jobs", [None, 1, 2])
def test_a_measure_that_raises_stops_the_call_with_its_error(small_world, jobs):
    with pytest.raises(Trouble, match="measured too far"):
        if jobs is None:
            hunters.run(small_world, 1, measures={"x": failing})
        else:
            hunters.sweep(small_world, vary={"hunters": [4, 8, 16]}, seed=1, jobs=jobs,
                          measures={"x": failing}, progress=False)
    # The interpreter goes on, and so does the module.
    assert len(hunters.run(small_world, 1)["census"]) == small_world["generations"]


@pytest.mark.parametrize("value, error", [("a", TypeError), (None, TypeError),
                                          (2**70, OverflowError)])
def test_a_measure_must_give_a_number(small_world, value, error):
    with pytest.raises(error):
        hunters.run(small_world, 1, measures={"x": lambda run: value})


def test_a_run_kept_past_its_call_answers_nothing(small_world):
    kept = []
    hunters.run(small_world, 1, measures={"x": lambda run: kept.append(run) or 0})
    run = kept[-1]
    for question in (lambda: run.hunters, lambda: run.grid, lambda: run.map(),
                     lambda: run.census, lambda: run.generation, run.step):
        with pytest.raises(RuntimeError):
            question()
    assert len(set(map(id, kept))) == 1


def test_measures_must_be_functions_with_new_names(small_world):
    with pytest.raises(TypeError):
        hunters.run(small_world, 1, measures={"x": 3})
    with pytest.raises(ValueError, match="column"):
        hunters.run(small_world, 1, measures={"deaths": living})
    with pytest.raises(ValueError, match="measure_every"):
        hunters.run(small_world, 1, measures={"x": living}, measure_every="year")
