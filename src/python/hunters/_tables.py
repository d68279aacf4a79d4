"""The lab's tables as pandas DataFrames that write the lab's own CSV."""

import decimal
import io

import pandas as pd

from . import _engine

# How pandas holds each kind of column the lab writes.
_DTYPES = {
    "count": "int64",
    "integer": "int64",
    "flag": "int64",
    "optional_count": "Int64",
    "share": "float64",
    "rate": "float64",
    "strategy": "object",
}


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


def read_table(name, source):
    """The lab's table `name` from CSV text or a file, as a Table."""
    columns = _engine.column_kinds(name)
    dtypes = {column: _DTYPES[holds] for column, holds in columns}
    if isinstance(source, str) and "\n" in source:
        source = io.StringIO(source)
    frame = pd.read_csv(source, dtype=dtypes, keep_default_na=False, na_values=[""],
                        float_precision="round_trip")
    return Table(frame)
