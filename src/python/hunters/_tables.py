"""The lab's tables as pandas DataFrames that write the lab's own CSV."""

import decimal

import pandas as pd

from . import _engine

def lab_number(value):
    """`value` as the lab writes a fraction: its shortest digits that read back
    as the same double, in fixed notation or, when shorter, scientific (as
    C++'s std::to_chars does)."""
    sign, digits, exponent = decimal.Decimal(repr(float(value))).normalize().as_tuple()
    text = "".join(map(str, digits))
    count = len(text)
    if exponent >= 0:
        fixed = text + "0" * exponent
    elif -exponent >= count:
        fixed = "0." + "0" * (-exponent - count) + text
    else:
        fixed = text[:count + exponent] + "." + text[count + exponent:]
    power = exponent + count - 1
    scientific = (text[0] + ("." + text[1:] if count > 1 else "") +
                  "e" + ("-" if power < 0 else "+") + f"{abs(power):02d}")
    return ("-" if sign else "") + (fixed if len(fixed) <= len(scientific) else scientific)


class Table(pd.DataFrame):
    """A table of the lab as a pandas DataFrame, its columns typed as the lab
    writes them. Its to_csv(index=False) writes the lab's CSV byte for byte:
    fractions in their shortest form (1 and 0 rather than 1.0 and 0.0)."""

    @property
    def _constructor(self):
        return Table

    def to_csv(self, path_or_buf=None, *args, float_format=None, **kwargs):
        return super().to_csv(path_or_buf, *args,
                              float_format=lab_number if float_format is None else float_format,
                              **kwargs)


def read_table(name, text=None, path=None):
    """The lab's table `name` from its CSV text or file, as a Table."""
    names, wholes, others = (_engine.table_text_columns(name, text) if path is None
                             else _engine.table_file_columns(name, path))
    # The whole numbers as one block, taken as it is; the others put in their places.
    table = Table(wholes.T, columns=names, copy=False)
    for position, column, values, missing in others:
        if missing is not None:
            values = pd.arrays.IntegerArray(values, missing)
        elif isinstance(values, list):
            values = pd.Series(values, dtype=object)
        table.insert(position, column, values)
    return table
