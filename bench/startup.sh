#!/usr/bin/env bash
# Start-up cost: `vantora --screenshot` of a sheet against a bare Qt window that shows maximised and
# saves its picture, on the same offscreen 1920 x 1080 screen. Prints the median wall time and the
# peak memory of each over a few runs, and their ratios.
# Usage: bench/startup.sh BUILD_DIR [SHEET] [RUNS]   (a Release build gives meaningful figures)
set -e
build=${1:?indiquez le dossier de construction, par exemple build/release}
sheet=${2:-$(dirname "$0")/../data/demo10.des}
runs=${3:-11}
cmake --build "$build" --target vantora vantora_bare_window >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s' '{"screens":[{"name":"S","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}' \
  >"$work/screen.json"
export QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}

# "seconds kilobytes": the median wall time and the median peak memory of the runs.
measure() {
  : >"$work/runs"
  for _ in $(seq "$runs"); do
    local start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$work/t" "$@" >/dev/null 2>&1
    local end=$EPOCHREALTIME
    echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(cat "$work/t")" >>"$work/runs"
  done
  local middle=$(((runs + 1) / 2))
  echo "$(cut -d' ' -f1 "$work/runs" | sort -n | sed -n "${middle}p") $(cut -d' ' -f2 "$work/runs" | sort -n | sed -n "${middle}p")"
}

read -r vt vm < <(measure "$build/vantora" --screenshot "$work/vantora.png" "$sheet")
read -r bt bm < <(measure "$build/vantora_bare_window" "$work/bare.png")
printf 'vantora --screenshot : %6.3f s %8d Kio\n' "$vt" "$vm"
printf 'fenêtre Qt nue       : %6.3f s %8d Kio\n' "$bt" "$bm"
awk -v vt="$vt" -v bt="$bt" -v vm="$vm" -v bm="$bm" \
  'BEGIN { printf "rapport              : %6.2f x    %6.2f x   (objectif <= 1.3 x)\n", vt / bt, vm / bm }'
