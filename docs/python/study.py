"""Does sharing pay more when food is scarce? The share of sharers among the
living at the end of each run, against the food placed each generation."""

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt

import hunters

base = hunters.answers("examples/crowded-world.txt")
base["generations"] = 20

tables = hunters.sweep(base, vary={"food_cells": range(50, 251, 50)}, repeat=8, seed=2024,
                       jobs=2, tables=("census", "runs"), progress=False,
                       measures={"mean_food": lambda run: float(run.hunters["food"].mean())},
                       measure_every="generation")
runs, census = tables["runs"], tables["census"]

# How the runs ended, by the food placed.
outcome = runs.groupby("food_cells").agg(
    runs=("run", "size"),
    extinct=("extinct", "sum"),
    sharing=("share_sharing", "mean"),
    attacking=("share_attacking", "mean"),
    hoarding=("share_hoarding", "mean"),
)
print(outcome.round(3).to_string())

# The mean food held at each generation's end, over the repetitions.
held = census.pivot_table(index="generation", columns="food_cells", values="mean_food")

figure, (left, right) = plt.subplots(1, 2, figsize=(10, 4))
for strategy in ("attacking", "sharing", "hoarding"):
    left.plot(outcome.index, outcome[strategy], marker="o", label=strategy)
left.set_xlabel("food cells each generation")
left.set_ylabel("share of the living at the end")
left.set_title("How the runs end (8 runs a point)")
left.legend()
held.plot(ax=right, colormap="viridis")
right.set_xlabel("generation")
right.set_ylabel("mean food held at the generation's end")
right.set_title("Food held, by food cells")
figure.tight_layout()
figure.savefig("docs/python/study.png", dpi=80)
