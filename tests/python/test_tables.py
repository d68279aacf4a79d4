"""The tables of run() and sweep() are the lab's CSV, byte for byte."""

import pytest

import hunters
from hunters._tables import lab_number

from conftest import lab_sets

LAB_OPTIONS = {"census": "--csv", "rounds": "--rounds-csv", "runs": "--runs-csv"}

WORLDS = {
    "small": {},
    # Crowded, where strategies fix and shares are fractions.
    "crowded": {"width": 30, "height": 12, "hunters": 200, "food_cells": 100,
                "generations": 12, "rounds": 6},
    # Nobody lives past the first generation: empty shares and an extinction.
    "starving": {"start_food": 0, "food_cells": 0, "consumption": 3, "generations": 4},
}


def lab_tables(lab, tmp_path, command, arguments):
    paths = {name: tmp_path / f"{name}.csv" for name in LAB_OPTIONS}
    options = []
    for name, option in LAB_OPTIONS.items():
        options += [option, paths[name]]
    lab(command, *arguments, *options)
    return {name: path.read_text() for name, path in paths.items()}


@pytest.mark.parametrize("stop_at", [None, "fixation", "fixation:3"])
@pytest.mark.parametrize("world", WORLDS)
@pytest.mark.parametrize("seed", [1, 4000000000])
def test_a_run_writes_the_labs_tables(lab, tmp_path, small_world, world, stop_at, seed):
    params = small_world | WORLDS[world]
    stop = ["--stop-at", stop_at] if stop_at else []
    expected = lab_tables(lab, tmp_path, "run", [*lab_sets(params), "--seed", seed, *stop])
    tables = hunters.run(params, seed, tables=tuple(LAB_OPTIONS), stop_at=stop_at)
    for name, text in expected.items():
        assert tables[name].to_csv(index=False) == text, name


@pytest.mark.parametrize("stop_at", [None, "fixation"])
@pytest.mark.parametrize("jobs", [1, 2])
def test_a_sweep_writes_the_labs_tables(lab, tmp_path, small_world, jobs, stop_at):
    stop = ["--stop-at", stop_at] if stop_at else []
    base = {name: value for name, value in small_world.items()
            if name not in ("hunters", "food_cells")}
    expected = lab_tables(lab, tmp_path, "sweep", [
        *lab_sets(base), "--vary", "hunters=5,40,120", "--vary", "food_cells=0:60:30",
        "--repeat", 3, "--seed", 77, "--jobs", jobs, *stop])
    tables = hunters.sweep(base, vary={"hunters": [5, 40, 120], "food_cells": "0:60:30"},
                           repeat=3, seed=77, jobs=jobs, tables=tuple(LAB_OPTIONS),
                           stop_at=stop_at, progress=False)
    for name, text in expected.items():
        assert tables[name].to_csv(index=False) == text, name


def test_batch_runs_form_is_the_same_sweep(small_world):
    varied = hunters.sweep(small_world, vary=["hunters=5,40", "vision=1:3"], repeat=2, seed=5,
                           jobs=2, tables="runs", progress=False)
    batch = hunters.sweep(small_world | {"hunters": [5, 40], "vision": range(1, 4)},
                          iterations=2, seed=5, number_processes=1, tables="runs",
                          display_progress=False)
    assert batch.to_csv(index=False) == varied.to_csv(index=False)
    assert list(batch["run"]) == list(range(12))
    assert list(batch["vision"]) == [1, 1, 2, 2, 3, 3] * 2


def test_tables_hold_numbers_of_their_columns_kinds(small_world):
    tables = hunters.run(small_world | WORLDS["starving"], 3, tables=("census", "runs"))
    runs = tables["runs"]
    assert runs["extinct"].dtype == "int64"
    assert runs["fixation_generation"].dtype == "Int64"
    assert runs["share_attacking"].isna().all()
    assert tables["census"]["survival_rate"].dtype == "float64"
    # A selection keeps writing the lab's numbers.
    assert isinstance(tables["census"][["survival_rate"]], hunters.Table)


@pytest.mark.parametrize("value, text", [
    (0.0, "0"), (1.0, "1"), (100.0, "100"), (0.875, "0.875"),
    (83.33333333333334, "83.33333333333334"), (0.0001, "1e-04"), (0.0005, "5e-04"),
    (0.0008, "8e-04"), (0.001, "0.001"), (1 / 1650, "0.0006060606060606061"),
    (1e22, "1e+22"), (123456.0, "123456"),
])
def test_fractions_are_written_as_the_lab_writes_them(value, text):
    assert lab_number(value) == text


def test_a_sweep_shows_its_progress_with_tqdm(small_world, capsys):
    pytest.importorskip("tqdm")
    hunters.sweep(small_world, vary={"hunters": [4, 8, 16]}, repeat=3, seed=1, jobs=2)
    assert "9/9" in capsys.readouterr().err
    hunters.sweep(small_world, vary={"hunters": [4, 8, 16]}, seed=1, progress=False)
    assert "/3" not in capsys.readouterr().err
