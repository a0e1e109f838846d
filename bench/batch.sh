#!/usr/bin/env bash
# Batch cost: `vantora export --elevation-dir` of the 16 shipped sheets to PDF against one PDF export
# of one sheet, each a whole process. Prints the median wall time of each over a few runs and their
# ratio, which the goal keeps at most 2: the start-up is paid once, each further page should cost
# little beside it. Qt embeds the fonts of every PDF it ends, which is most of a page's cost: a
# batch draws its sheets into one document per core and splits it into their files (qpdf).
# Usage: bench/batch.sh BUILD_DIR [RUNS]   (a Release build gives meaningful figures)
set -e
build=${1:?indiquez le dossier de construction, par exemple build/release}
runs=${2:-5}
data=$(cd "$(dirname "$0")/../data" && pwd)
cmake --build "$build" --target vantora >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}
sheets=("$data"/ParamQMB01.des "$data"/demo*.des)

# The median wall time of the runs, in seconds.
measure() {
  : >"$work/runs"
  for _ in $(seq "$runs"); do
    rm -rf "$work/out"
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    local end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }' >>"$work/runs"
  done
  sort -n "$work/runs" | sed -n "$(((runs + 1) / 2))p"
}

one=$(measure "$build/vantora" export "$data/demo01.des" --elevation "$work/porte.pdf")
batch=$(measure "$build/vantora" export --elevation-dir "$work/out" --format pdf "${sheets[@]}")
printf 'un export PDF         : %6.3f s\n' "$one"
printf '%2d fiches en un lot   : %6.3f s\n' "${#sheets[@]}" "$batch"
awk -v a="$batch" -v b="$one" 'BEGIN { printf "rapport               : %6.2f x   (objectif <= 2 x)\n", a / b }'
