#!/bin/sh
# Accepts the drawings that the tests wrote beside their references (tests/golden/**/*.out).
# Look at the differences first: git diff --no-index tests/golden/x.txt tests/golden/x.txt.out
set -eu
cd "$(dirname "$0")/.."
found=0
for out in $(find tests/golden -name '*.txt.out' | sort); do
  mv "$out" "${out%.out}"
  echo "accepted ${out%.out}"
  found=1
done
[ "$found" = 1 ] || echo "no new drawing to accept"
