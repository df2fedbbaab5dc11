#!/usr/bin/env bash
# Builds the program and runs every test: first the optimised build that users get (in
# build-tests/), then once more under AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize/); last the programs alone, built without the tests (no test library looked
# for, in build-programs/). Compiler warnings are errors here. build/ is run.sh's and is never
# touched, so neither script undoes the other's build.
set -euo pipefail
cd "$(dirname "$0")"
SETUP_NAME=test.sh bash tools/setup/packages.sh tests
jobs=$(nproc)
for variant in build-tests build-sanitize; do
  options=(-DCMAKE_BUILD_TYPE=Release -DRIBBONET_WERROR=ON -DBUILD_TESTING=ON)
  [ "$variant" = build-sanitize ] &&
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIBBONET_WERROR=ON -DRIBBONET_SANITIZE=ON
      -DBUILD_TESTING=ON)
  echo "== $variant"
  cmake -S . -B "$variant" "${options[@]}" >/dev/null
  cmake --build "$variant" -j"$jobs"
  ctest --test-dir "$variant" --output-on-failure --no-tests=error -j"$jobs"
done

echo "== build-programs (-DBUILD_TESTING=OFF)"
cmake -S . -B build-programs -DBUILD_TESTING=OFF -DRIBBONET_WERROR=ON >/dev/null
if grep -E '^(GTest|benchmark)_DIR' build-programs/CMakeCache.txt; then
  echo "test.sh: the build without tests looked for a test library" >&2
  exit 1
fi
cmake --build build-programs -j"$jobs"
for made in RIBBONET.EXE RIBBONET.PRN ribbonet-paper man/compressed/ribbonette.1.gz; do
  [ -s "build-programs/$made" ] || { echo "test.sh: build-programs/$made was not made" >&2; exit 1; }
done
build-programs/RIBBONET.EXE --version
build-programs/ribbonet-paper --version
echo "test.sh: all builds and tests passed"
