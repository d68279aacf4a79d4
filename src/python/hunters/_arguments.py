"""The arguments of the module's functions, checked as the lab checks its own."""

import operator
import os
from collections.abc import Mapping, Sized

from . import _engine

# The most values one parameter may be varied over, as in the lab's ranges.
MAX_LIST_VALUES = 1 << 24


def whole_number(value, what):
    """`value` as an int, for whole numbers of any integer type; TypeError otherwise."""
    if isinstance(value, bool):
        raise TypeError(f"{what} must be a whole number, not bool")
    try:
        return operator.index(value)
    except TypeError:
        raise TypeError(f"{what} must be a whole number, not {type(value).__name__}") from None


def seed_of(seed):
    """A run's or sweep's seed: a whole number from 0 to 4294967295."""
    seed = whole_number(seed, "seed")
    if not 0 <= seed <= 0xFFFFFFFF:
        raise ValueError(f"seed {seed}: not a whole number from 0 to 4294967295")
    return seed


def parameter_values(params):
    """The parameters of a mapping of names to values, or of an answers file
    (a path), as a dict; every name checked, with the near one suggested."""
    if isinstance(params, (str, os.PathLike)):
        return _engine.answers(os.fspath(params))
    if not isinstance(params, Mapping):
        raise TypeError(
            f"the parameters must be a mapping of names to values or an answers file, "
            f"not {type(params).__name__}")
    values = {}
    for name, value in params.items():
        if not isinstance(name, str):
            raise TypeError(f"a parameter's name must be a str, not {type(name).__name__}")
        value = whole_number(value, name)
        checked_name, checked_value = _engine.check_assignment(f"{name}={value}")
        values[checked_name] = checked_value
    return values


def assignments(params, varied=()):
    """The parameters as the lab's name=value assignments, every one given:
    a ValueError names those missing. The `varied` need not be given."""
    values = parameter_values(params)
    missing = [row["name"] for row in _engine.parameter_table()
               if row["name"] not in values and row["name"] not in varied]
    if missing:
        raise ValueError(
            "every parameter must be given; missing: " + ", ".join(missing) +
            " (hunters.answers(FILE) reads them all from an answers file)")
    return [f"{name}={value}" for name, value in values.items()]


def value_list(name, values):
    """The values a sweep gives parameter `name`: an iterable of whole numbers,
    or the lab's text ("a,b,c", "start:stop:step", "start:stop")."""
    if isinstance(values, str):
        values = _engine.value_list(values)
    # As the lab refuses its ranges: more values than any sweep could run.
    if isinstance(values, Sized) and len(values) > MAX_LIST_VALUES:
        raise ValueError(f"{name} is varied over {len(values)} values, more than any sweep runs")
    try:
        values = list(values)
    except TypeError:
        raise TypeError(f"the values of {name} must be a list of whole numbers, "
                        f"not {type(values).__name__}") from None
    if not values:
        raise ValueError(f"{name} is varied over no value")
    checked = []
    for value in values:
        value = whole_number(value, name)
        checked.append(_engine.check_assignment(f"{name}={value}")[1])
    return checked


def is_value_list(value):
    """Whether a value of a batch_run mapping means a variation: a list, tuple or range."""
    return isinstance(value, (list, tuple, range))
