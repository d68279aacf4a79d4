"""hunters: the hunters simulation and its lab, in Python.

    import hunters
    params = hunters.answers("examples/small-world.txt")
    census = hunters.run(params, seed=7)["census"]

run() and sweep() give the lab's tables (census, rounds, runs) as pandas
DataFrames whose to_csv(index=False) is hunters-lab's CSV byte for byte; Run
steps one run round by round, with its hunters and grid as numpy arrays.
See docs/python.md.
"""

import os
import signal
import tempfile
import threading
from collections.abc import Mapping

import pandas as pd

from . import _engine
from ._arguments import assignments, is_value_list, seed_of, value_list, whole_number
from ._tables import Table, lab_number, read_table

__all__ = ["Run", "Table", "TABLES", "answers", "parameters", "run", "sweep"]

Run = _engine.Run
Run.__module__ = __name__

# The tables run() and sweep() give, by name.
TABLES = tuple(_engine.table_names())

# Where measures taken at the end of each round, or of each generation, go.
_MEASURE_TABLES = {"round": "rounds", "generation": "census"}


def parameters(given=None):
    """The fifteen parameters as a DataFrame: name, label, lowest and highest
    values, those bounds in words, and the parameters that bound it. The
    bounds are those of the world `given` (a mapping or answers file), or,
    without one, the widest the largest world allows."""
    rows = _engine.parameter_table(
        None if given is None else [f"{name}={value}" for name, value in
                                    _arguments_values(given).items()])
    return pd.DataFrame(rows, columns=["name", "label", "lowest", "highest", "bounds",
                                       "bounded_by"])


def _arguments_values(given):
    from ._arguments import parameter_values
    values = parameter_values(given)
    # Bounds read only the parameters before them: the others may be left out.
    for row in _engine.parameter_table():
        values.setdefault(row["name"], 0)
    return values


def answers(file):
    """The parameters of an answers file (as hunters reads its dialogue) as a dict."""
    return _engine.answers(os.fspath(file))


def _table_names(tables):
    names = [tables] if isinstance(tables, str) else list(tables)
    for name in names:
        if not isinstance(name, str):
            raise TypeError(f"a table is named by a str, not {type(name).__name__}")
        if name not in TABLES:
            raise ValueError(f"unknown table '{name}'; the tables are {', '.join(TABLES)}")
    if len(set(names)) != len(names):
        raise ValueError("a table is asked for twice")
    return names


def _measure_options(measures, measure_every, names):
    """The measures as a dict, and the tables with the one they go in."""
    if measures is None:
        return {}, names
    if not isinstance(measures, Mapping):
        raise TypeError("measures must be a mapping of column names to functions of a Run")
    if measure_every not in _MEASURE_TABLES:
        raise ValueError(f"measure_every '{measure_every}': 'round' or 'generation'")
    table = _MEASURE_TABLES[measure_every]
    existing = {column for column, _ in _engine.column_kinds(table)}
    for name, function in measures.items():
        if not isinstance(name, str):
            raise TypeError(f"a measure is named by a str, not {type(name).__name__}")
        if name in existing:
            raise ValueError(f"measure '{name}' has the name of a column of the {table} table")
        if not callable(function):
            raise TypeError(f"measure '{name}' is not callable")
    if measures and table not in names:
        names = names + [table]
    return dict(measures), names


def _result(tables, names, frames):
    # One table asked by name alone is given alone, unless measures added theirs.
    if isinstance(tables, str) and len(names) == 1:
        return frames[names[0]]
    return {name: frames[name] for name in names}


def _with_measures(frames, measure_every, columns):
    if columns:
        frame = frames[_MEASURE_TABLES[measure_every]]
        for name, values in columns.items():
            frame[name] = values


def run(params, seed, *, tables=("census",), stop_at=None, measures=None,
        measure_every="round"):
    """One run, as `hunters-lab run` makes it: a dict of the tables asked for
    (census, rounds, runs) by name, each a DataFrame (a Table), or the one
    DataFrame when `tables` is a single name. `params` is a mapping of every
    parameter to its value, or an answers file. stop_at="fixation" ends the run
    with the first generation in which one strategy holds every living hunter,
    "fixation:K" with the K-th such generation in a row, as --stop-at does.

    `measures` maps column names to functions that take the Run and return a
    number: each is called at the end of every round (measure_every="round",
    columns of the rounds table) or of every generation ("generation", columns
    of the census table, before the offspring are born); that table is then
    given too."""
    names = _table_names(tables)
    measures, with_measured = _measure_options(measures, measure_every, names)
    texts, columns = _engine.run_tables(assignments(params), seed_of(seed), with_measured, stop_at,
                                        measures, measure_every == "round")
    frames = {name: read_table(name, text=text) for name, text in zip(with_measured, texts)}
    _with_measures(frames, measure_every, columns)
    return _result(tables, with_measured if measures else names, frames)


def _variations(base, vary):
    """The base parameters and the variations, from a mapping in which a list
    (or tuple or range) of values means a variation, as Mesa's batch_run
    takes them, and from `vary`: a mapping of names to values, or the lab's
    "name=LIST" texts."""
    if isinstance(base, Mapping):
        fixed = {name: value for name, value in base.items() if not is_value_list(value)}
        varied = {name: value for name, value in base.items() if is_value_list(value)}
    else:
        fixed, varied = answers(base), {}
    if vary is not None:
        if isinstance(vary, Mapping):
            items = vary.items()
        elif isinstance(vary, str):
            raise TypeError('vary must be a mapping or a list of "name=LIST" texts, not one str')
        else:
            items = []
            for text in vary:
                if not isinstance(text, str) or "=" not in text:
                    raise ValueError(f"vary {text!r}: not name=LIST")
                items.append(tuple(text.split("=", 1)))
        for name, values in items:
            if name in varied:
                raise ValueError(f"{name} is varied twice")
            varied[name] = values
    checked = []
    for name, values in varied.items():
        name = _engine.check_assignment(f"{name}=0")[0] if isinstance(name, str) else name
        checked.append((name, value_list(name, values)))
    return fixed, checked


class _ProgressBar:
    """A tqdm bar of the runs done, when tqdm is there."""

    def __init__(self, wanted):
        self._bar = None
        self._tqdm = None
        if wanted:
            try:
                from tqdm.auto import tqdm
                self._tqdm = tqdm
            except ImportError:
                pass

    def callback(self):
        return None if self._tqdm is None else self._update

    def _update(self, done, total):
        if self._bar is None:
            self._bar = self._tqdm(total=total, unit="run", desc="hunters sweep")
        self._bar.update(done - self._bar.n)

    def close(self):
        if self._bar is not None:
            self._bar.close()


def sweep(base, *, vary=None, repeat=1, seed, jobs=None, tables=("census",), stop_at=None,
          measures=None, measure_every="round", progress=True, iterations=None,
          number_processes=None, display_progress=None):
    """The runs of `hunters-lab sweep`, with the same runs, seeds and rows, on
    `jobs` C++ threads (default: one per core): a dict of the tables asked for
    by name, or the one DataFrame when `tables` is a single name.

    `base` maps every parameter to its value (or is an answers file); `vary`
    maps names to their values (a list, a range, or the lab's "a,b,c" or
    "start:stop:step"). As with Mesa's batch_run, a list in `base` also means a
    variation, and iterations, number_processes and display_progress stand for
    repeat, jobs and progress. Variations combine in the order given, the last
    changing fastest. Ctrl-C stops the sweep within a generation, with
    KeyboardInterrupt. Measures are as for run()."""
    repeat = whole_number(repeat if iterations is None else iterations, "repeat")
    jobs = number_processes if jobs is None else jobs
    jobs = (os.cpu_count() or 1) if jobs is None else whole_number(jobs, "jobs")
    progress = progress if display_progress is None else display_progress
    fixed, variations = _variations(base, vary)
    varied = {name for name, _ in variations}
    names = _table_names(tables)
    measures, with_measured = _measure_options(measures, measure_every, names)
    # Ctrl-C can be caught only on the main thread, where Python's handlers run.
    catch_signals = threading.current_thread() is threading.main_thread()
    bar = _ProgressBar(progress)
    with tempfile.TemporaryDirectory(prefix="hunters-sweep-") as directory:
        paths = [os.path.join(directory, f"{name}.csv") for name in with_measured]
        try:
            columns = _engine.sweep_tables(
                assignments({n: v for n, v in fixed.items() if n not in varied} |
                            {n: v[0] for n, v in variations}, varied),
                variations, repeat, seed_of(seed), jobs, with_measured, paths, stop_at,
                measures, measure_every == "round", bar.callback(), catch_signals)
        finally:
            bar.close()
        frames = {name: read_table(name, path=path) for name, path in zip(with_measured, paths)}
    _with_measures(frames, measure_every, columns)
    return _result(tables, with_measured if measures else names, frames)
