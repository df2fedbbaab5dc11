#!/usr/bin/env bash
# Installs the packages the program needs when they are missing, builds the typewriter and
# starts it in this terminal. Without a printer device and with nothing naming LPT1 (neither
# RIBBONET_LPT1 nor a ports file), LPT1 prints to the paper file build/paper.prn.
set -euo pipefail
cd "$(dirname "$0")"
SETUP_NAME=run.sh bash tools/setup/packages.sh program
jobs=$(nproc)
mkdir -p build
echo "run.sh: configuring build/ (Release) ..."
if ! cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >build/run-configure.log 2>&1; then
  # Without the test libraries the program is built alone (test.sh turns the tests on again).
  if grep -qE 'need (GoogleTest|Google Benchmark)' build/run-configure.log; then
    echo "run.sh: the test libraries are not installed; building the program without the tests"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      >build/run-configure.log 2>&1 || status=1
  else
    status=1
  fi
  if [ "${status:-0}" != 0 ]; then
    cat build/run-configure.log >&2
    echo "run.sh: cmake could not configure build/ (see above)" >&2
    exit 1
  fi
fi
echo "run.sh: building the typewriter, its printed manual, the paper preview, the print queue"
echo "        module and the manual pages ($jobs jobs) ..."
# The build's progress lines are shown as they come; its whole output is kept in the log.
set +e
# The whole default target: what `cmake --install build` puts in place is all made.
cmake --build build -j"$jobs" 2>&1 |
  tee build/run-build.log | grep --line-buffered -E '^\[ *[0-9]+%\] (Building|Linking|Laying)'
status=${PIPESTATUS[0]}
set -e
if [ "$status" != 0 ]; then
  grep -E -A3 'error|Error' build/run-build.log >&2 || tail -n 30 build/run-build.log >&2
  echo "run.sh: the build failed; its whole output is in build/run-build.log" >&2
  exit 1
fi
echo "run.sh: built build/RIBBONET.EXE"
cd build
# A ports file that names LPT1 is kept to; only a printer left to its default becomes the
# paper file here.
ports=$(./RIBBONET.EXE --ports 2>/dev/null || true)
if [ -z "${RIBBONET_LPT1:-}" ] && [ ! -e /dev/lp0 ] && [ ! -e /dev/usb/lp0 ] &&
  grep -q '^LPT1  .*  (default' <<<"$ports"; then
  export RIBBONET_LPT1="$PWD/paper.prn"
  echo "No printer on LPT1: printing to $RIBBONET_LPT1"
fi
exec ./RIBBONET.EXE "$@"
