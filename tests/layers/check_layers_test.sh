#!/usr/bin/env bash
# scripts/check-layers on a small tree of wrong includes: each must be named,
# and the check must fail; on a tree of right ones it must pass.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/src/core" "$tree/src/agents" "$tree/src/model" "$tree/src/output" "$tree/src/os" "$tree/src/programs/hunters"
printf '#include "output/console_map.h"\n' >"$tree/src/core/grid.h"
printf '#include <fstream>\n' >"$tree/src/model/world.cpp"
printf '#include "core/grid.h"\n#include "model/world.h"\n' >"$tree/src/agents/hunter.h"
printf '#include <unistd.h>\n#include "os/files.h"\n' >"$tree/src/output/line.cpp"
printf '#include "programs/hunters/dialogue.h"\n' >"$tree/src/output/answers.cpp"
printf '#include <unistd.h>\n#include "os/files.h"\n' >"$tree/src/os/posix.cpp"
printf '#include "output/line.h"\n#include "core/grid.h"\n' >"$tree/src/programs/hunters/main.cpp"

if found=$("$check" "$tree"); then
  echo "check-layers passed a tree with wrong includes" >&2
  exit 1
fi
expected=(
  "src/core/grid.h:1: includes output/console_map.h from the layer above (output)"
  "src/model/world.cpp:1: includes <fstream>: the model does no I/O"
  "src/agents/hunter.h:2: includes model/world.h from the layer above (model)"
  "src/output/line.cpp:1: includes the operating system header <unistd.h> outside src/os"
  "src/output/answers.cpp:1: includes programs/hunters/dialogue.h from the layer above (programs/hunters)"
)
for line in "${expected[@]}"; do
  grep -qxF "$line" <<<"$found" || { echo "not named: $line" >&2; echo "$found" >&2; exit 1; }
done
count=$(wc -l <<<"$found")
((count == ${#expected[@]})) || { echo "more than the wrong includes named:" >&2; echo "$found" >&2; exit 1; }

rm "$tree/src/core/grid.h" "$tree/src/model/world.cpp" "$tree/src/agents/hunter.h" "$tree/src/output/answers.cpp"
printf '#include "os/files.h"\n' >"$tree/src/output/line.cpp"
"$check" "$tree" >/dev/null || { echo "check-layers failed a tree of right includes" >&2; exit 1; }
echo "check-layers names every wrong include"
