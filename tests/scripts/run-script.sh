#!/bin/sh
# Plays one example script through the game binary, headless, in a fresh data folder, and
# checks what came of it:
#   - the exit code, from the script's "# exit: N" line (0 when it has none);
#   - the output, line for line, against NAME.out beside NAME.script when there is one.
# A "# assets: DIR" line (relative to the script's folder) plays it on that assets folder
# instead of the game's own; a "# data: DIR" line starts the data folder with DIR's files (local
# settings such as AdNetwork.json).
# usage: run-script.sh CITYDRIVE SCRIPT [SEED]
set -u
bin=$1
script=$2
seed=${3:-1}
here=$(cd "$(dirname "$script")" && pwd)
data=$(mktemp -d "${TMPDIR:-/tmp}/citydrive-script.XXXXXX") || exit 1
trap 'rm -rf "$data"' EXIT
trap 'exit 1' INT TERM

want=$(sed -n 's/^# exit: *\([0-9][0-9]*\).*/\1/p' "$script" | head -n 1)
want=${want:-0}
assets=$(sed -n 's/^# assets: *\([^ ]*\).*/\1/p' "$script" | head -n 1)
preset=$(sed -n 's/^# data: *\([^ ]*\).*/\1/p' "$script" | head -n 1)
mkdir -p "$data/game"
if [ -n "$preset" ]; then
  cp -R "$here/$preset/." "$data/game/" || exit 1
fi
if [ -n "$assets" ]; then
  CITYDRIVE_ASSETS="$here/$assets"
  export CITYDRIVE_ASSETS
fi

"$bin" --headless --data-dir "$data/game" --seed "$seed" --script "$script" >"$data/out.txt"
got=$?
cat "$data/out.txt"
status=0
if [ "$got" != "$want" ]; then
  echo "run-script: exit code $got, expected $want" >&2
  status=1
fi
golden="${script%.script}.out"
if [ -f "$golden" ] && ! diff -u "$golden" "$data/out.txt" >&2; then
  echo "run-script: the output differs from $golden" >&2
  status=1
fi
exit $status
