#!/usr/bin/env bash
# The first minute of a newcomer, on a copy of the source tree as a fresh clone has it: with a
# print server of the test's own whose default queue is ready (and no printer device),
# `bash run.sh` builds only the programs, says it prints to that queue, and a typed line comes
# out there; a second run.sh builds nothing and is at the typing screen at once; with the
# server gone it prints to the paper file and says so; and the README's package commands leave
# build/ as run.sh made it. Made from the unsanitized build only (it builds a tree of its own);
# skipped where cupsd is missing or a printer device or the system's ports file is there.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_server.sh"
e2e_init "$1"
BUILD=${RIBBONET_BUILD_DIR:-$(dirname "$E2E_EXE")}
SOURCE=${RIBBONET_SOURCE_DIR:-$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD/CMakeCache.txt")}
TYPING="THE RIBBONETTE TYPING SCREEN"
for port in LPT1 LPT2 LPT3 COM1 COM2; do unset "RIBBONET_$port" "RIBBONET_${port}_STATUS"; done
unset LPDEST PRINTER

if grep -q '^RIBBONET_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt"; then
  echo "SKIP: run.sh is tried from the unsanitized build"
  exit 77
fi
for device in /dev/lp0 /dev/usb/lp0 /etc/ribbonette/ports; do
  [ ! -e "$device" ] || { echo "SKIP: $device is there"; exit 77; }
done
cups_require_server
cups_stop_all_at_exit
cups_start_all "$E2E_DIR" "$BUILD/tests/tcp_sink" || exit 1
cups_add_queue office
lpadmin -d office

# The tree as git has it (the changes not yet committed included), without any build folder.
CLONE=$E2E_DIR/clone
mkdir -p "$CLONE"
if git -C "$SOURCE" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$SOURCE" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) |
    (cd "$SOURCE" && tar --null -T - -cf -) | tar -xf - -C "$CLONE"
else
  (cd "$SOURCE" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$CLONE"
fi
[ ! -e "$CLONE/build" ] || { echo "e2e: the copy holds a build folder" >&2; exit 1; }

BASH_PROGRAM=$(command -v bash)
# What run.sh said, its lines as it wrote them (the terminal's wrapping undone), holds TEXT.
said() { grep -qF -- "$2" <(e2e_tmux "$1" capture-pane -p -J -t "$1"); }

# run.sh in a session of its own; what it said is on the screen once the typewriter has gone.
start_run_sh() {
  E2E_EXE=$BASH_PROGRAM E2E_CWD=$CLONE e2e_start "$1" 80 25 CUPS_SERVER="$CUPS_SERVER" -- "$CLONE/run.sh"
}

first_run() {
  start_run_sh first
  e2e_wait_for first "$TYPING" 280 || { e2e_fail "first: no typing screen"; return 1; }
  e2e_type first "from run.sh"
  e2e_keys first Enter F8
  local job=$E2E_DIR/sink-office/job-1
  e2e_wait_until -t 15 [ -s "$job" ] || e2e_fail "first: no job on the default queue after F8"
  e2e_leave first 30 || true
  [ ! -s "$job" ] || e2e_check "first: the typed line on the page" \
    grep -q "from run.sh" <(pdftotext "$job" - 2>&1)
  e2e_check "first: run.sh says where it prints: $(e2e_screen first)" said first \
    "run.sh: LPT1 prints to cups:office (the print server's default queue), which is ready"
  e2e_check "first: the tests off in build/" \
    grep -qx 'BUILD_TESTING:BOOL=OFF' "$CLONE/build/CMakeCache.txt"
  local tests
  tests=$(find "$CLONE/build" \( -name unit_tests -o -name '*_bench' -o -name tcp_sink \) -type f)
  e2e_check "first: build/ holds test programs: $tests" [ -z "$tests" ]
}

# Nothing to build: run.sh's build log holds no compile or link step, and the typing screen
# follows the build at once. How long it took is said, not judged: timing is for benchmarks.
second_run() {
  local start=$EPOCHREALTIME took
  start_run_sh second
  e2e_wait_for second "$TYPING" 60 || { e2e_fail "second: no typing screen"; return 1; }
  took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
  echo "second run.sh: the typing screen after $took s"
  e2e_leave second || true
  e2e_check "second: built again: $(grep -E 'Building|Linking' "$CLONE/build/run-build.log" | head -3)" \
    [ -z "$(grep -E '(Building|Linking) ' "$CLONE/build/run-build.log")" ]
}

# The server gone: LPT1 has no printer that is ready, and run.sh prints to the paper file.
without_server() {
  cups_stop
  start_run_sh paper
  e2e_wait_for paper "$TYPING" 60 || { e2e_fail "paper: no typing screen"; return 1; }
  e2e_type paper "on paper"
  e2e_keys paper Enter
  e2e_wait_until -t 10 grep -q "on paper" "$CLONE/build/paper.prn" 2>/dev/null ||
    e2e_fail "paper: the line is not in build/paper.prn"
  e2e_leave paper || true
  e2e_check "paper: run.sh says why: $(e2e_screen paper)" said paper \
    "run.sh: LPT1 has no printer that is ready (/dev/lp0: no such device or folder),"
  e2e_check "paper: run.sh says where: $(e2e_screen paper)" said paper \
    "        so it prints to the paper file $CLONE/build/paper.prn"
}

# The README's commands for the Debian package, as written, but for the install: build/ stays.
package_commands() {
  local commands before
  commands=$(sed -n '/^\*\*A Debian package\.\*\*/,/^The package holds/p' "$CLONE/README.md" |
    sed -n 's/^    //p' | sed -e ':a' -e '/\\$/N; s/\\\n *//; ta' | grep -v 'apt-get install')
  [ "$(wc -l <<<"$commands")" = 3 ] || { e2e_fail "package: the README's commands: $commands"; return 1; }
  before=$(cat "$CLONE/build/CMakeCache.txt")
  (cd "$CLONE" && bash -euo pipefail -c "$commands") >"$E2E_DIR/package.log" 2>&1 ||
    { tail -n 20 "$E2E_DIR/package.log" >&2; e2e_fail "package: the README's commands failed"; return 1; }
  e2e_check "package: no package made" ls "$CLONE"/build-deb/ribbonette_*.deb
  e2e_check "package: build/CMakeCache.txt changed" [ "$(cat "$CLONE/build/CMakeCache.txt")" = "$before" ]
}

first_run && second_run && without_server && package_commands || true
e2e_finish
