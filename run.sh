#!/usr/bin/env bash
# Installs the packages the program needs when they are missing, builds the programs in build/
# (never the tests: test.sh builds those in folders of its own) and starts the typewriter in
# this terminal. It prints where the program would, as `build/RIBBONET.EXE --ports` finds it,
# and says where: LPT1 left to its default (a printer device, else the print server's default
# queue) with no printer there that is ready prints to the paper file build/paper.prn instead.
set -euo pipefail
cd "$(dirname "$0")"
SETUP_NAME=run.sh bash tools/setup/packages.sh program
jobs=$(nproc)
mkdir -p build
# The tests stay off here whatever is installed, and the program is this clone's own, never a
# package's: the build is the same every time, so a second run builds nothing.
echo "run.sh: configuring build/ (Release, the programs alone) ..."
if ! cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DRIBBONET_PACKAGED=OFF \
  >build/run-configure.log 2>&1; then
  cat build/run-configure.log >&2
  echo "run.sh: cmake could not configure build/ (see above)" >&2
  exit 1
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
# The program is asked where LPT1 prints and whether it is ready now. A printer named for LPT1
# (RIBBONET_LPT1, a ports file) is kept to even when it is not ready: PRINTER NOT READY then
# says why. A ports file line the program cannot read is said by the program itself below.
ports=$(./RIBBONET.EXE --ports 2>/dev/null || true)
# A port's line: its name, target, who named it, its code page, and "ready" or "not ready:
# REASON", two blanks apart, F7's mark perhaps at the end.
field() { awk -F '  +' -v n="$2" '{ sub(/  <- F7.s choice$/, ""); print $n }' <<<"$1"; }
lpt1=$(grep -m1 '^LPT1  ' <<<"$ports" || true)
target=$(field "$lpt1" 2) source=$(field "$lpt1" 3) readiness=$(field "$lpt1" 5)
if [ -z "$lpt1" ]; then
  echo "run.sh: the program does not say where LPT1 prints"
elif [ "$readiness" = ready ]; then
  echo "run.sh: LPT1 prints to $target, which is ready"
elif [[ $source == "(default"* ]]; then
  export RIBBONET_LPT1="$PWD/paper.prn"
  echo "run.sh: LPT1 has no printer that is ready ($target: ${readiness#not ready: }),"
  echo "        so it prints to the paper file $RIBBONET_LPT1"
else
  echo "run.sh: LPT1 prints to $target $source, which is not ready now: ${readiness#not ready: }"
fi
chosen=$(grep -m1 "  <- F7's choice\$" <<<"$ports" | awk '{ print $1 }' || true)
if [ -n "$chosen" ] && [ "$chosen" != LPT1 ] && [ "$chosen" != PRN ]; then
  line=$(grep -m1 "^$chosen " <<<"$ports")
  echo "run.sh: F7 has chosen $chosen, which prints to $(field "$line" 2): $(field "$line" 5)"
fi
exec ./RIBBONET.EXE "$@"
