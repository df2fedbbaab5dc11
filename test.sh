#!/usr/bin/env bash
# Builds the program and runs every test: once as built, once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
for variant in build build-sanitize; do
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  [ "$variant" = build-sanitize ] && options+=(-DRIBBONET_SANITIZE=ON)
  echo "== $variant"
  cmake -S . -B "$variant" "${options[@]}" >/dev/null
  cmake --build "$variant" -j"$jobs"
  ctest --test-dir "$variant" --output-on-failure -j"$jobs"
done
