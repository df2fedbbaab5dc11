#!/usr/bin/env bash
# A bad environment for the real program: TERM unset, unknown or unable to place the cursor,
# standard input or output not a terminal: a clear message on stderr and exit code 3, the
# terminal untouched, never a hang. A locale that is not UTF-8: the typing screen in ASCII.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
REAL_EXE=$E2E_EXE

# wrapped NAME 'SHELL WORDS': runs the program as `SHELL WORDS "$exe"` through a small script,
# for what env assignments cannot say (an unset variable, a redirection).
wrapped() {
  local script="$E2E_DIR/$1.sh"
  printf '#!/bin/sh\nexe=%s\n%s\n' "$REAL_EXE" "$2" >"$script"
  chmod 755 "$script"
  E2E_EXE=$script
}

# refused NAME MESSAGE [VAR=VALUE ...]: the program ends at once with code 3 and says why.
refused() {
  local name=$1 message=$2 code
  shift 2
  e2e_start "$name" 80 25 "$@"
  code=$(e2e_wait_exit "$name" 5) || { e2e_fail "$name: still running"; return; }
  [ "$code" = 3 ] || e2e_fail "$name: exit code $code, want 3"
  e2e_check "$name: says why" e2e_wait_for "$name" "$message" 2
  e2e_check "$name: terminal untouched" e2e_terminal_sane "$name"
  e2e_stop "$name"
}

term_unset() {
  wrapped term_unset 'exec env -u TERM "$exe"'
  refused term_unset "TERM"
}

term_unknown() { refused term_unknown "no-such-terminal" TERM=no-such-terminal; }

term_path() { refused term_path "is not known here" TERM=../../../etc/passwd; }

term_dumb() { refused term_dumb "cursor" TERM=dumb; }

stdin_not_terminal() {
  wrapped stdin_not_terminal 'exec "$exe" </dev/null'
  refused stdin_not_terminal "must run in a terminal"
}

stdout_not_terminal() {
  wrapped stdout_not_terminal "exec \"\$exe\" >$E2E_DIR/stdout.txt"
  refused stdout_not_terminal "must run in a terminal"
  if [ -s "$E2E_DIR/stdout.txt" ]; then e2e_fail "stdout: something was written to the file"; fi
}

# Outside any terminal at all, as from a cron job: the message and code 3, with no waiting.
no_terminal_at_all() {
  local code=0 err="$E2E_DIR/detached.err"
  setsid timeout 5 "$REAL_EXE" </dev/null >/dev/null 2>"$err" || code=$?
  [ "$code" = 3 ] || e2e_fail "detached: exit code $code, want 3 (124 is a hang)"
  grep -q "terminal" "$err" || e2e_fail "detached: stderr says '$(cat "$err")'"
}

# Not UTF-8: the screen in plain ASCII, laid out as ever, and the program fully usable.
c_locale() {
  local name=c_locale ruler code
  e2e_start "$name" 80 25 LC_ALL=C RIBBONET_LPT1="$E2E_DIR/c.prn"
  e2e_wait_for "$name" "THE RIBBONETTE TYPING SCREEN" 5 || { e2e_fail "$name: no typing screen"; return; }
  e2e_check "$name: status line" e2e_wait_for "$name" "Column: 10       Mode: Line" 1
  ruler=$(e2e_row "$name" 17)
  [ "${#ruler}" = 80 ] || e2e_fail "$name: ruler is ${#ruler} characters: '$ruler'"
  [ "${ruler:9:1}${ruler:14:1}${ruler:19:1}${ruler:69:1}" = "[T2]" ] ||
    e2e_fail "$name: ruler is '$ruler'"
  if LC_ALL=C grep -q '[^ -~]' <<<"$(e2e_screen "$name")"; then
    e2e_fail "$name: a character outside ASCII"
  fi
  e2e_type "$name" "abc"
  e2e_keys "$name" Enter
  e2e_check "$name: line printed into the history" e2e_wait_for "$name" "         abc" 3
  e2e_leave "$name" 5 || return 0
  [ "$(cat "$E2E_DIR/c.prn")" = "$(printf '         abc\r')" ] || e2e_fail "$name: paper differs"
  e2e_check "$name: terminal restored" e2e_terminal_sane "$name"
  e2e_stop "$name"
}

e2e_run_cases term_unset term_unknown term_path term_dumb stdin_not_terminal stdout_not_terminal \
  no_terminal_at_all c_locale
e2e_finish
