#!/usr/bin/env bash
# A death that can be caught gives the terminal back first: SIGSEGV, SIGBUS, SIGABRT, SIGFPE
# and SIGILL (from outside, and a queue module that faults) leave the tty modes (stty -g), the
# Alt key's mode 1036, the cursor and the screen as they were, and the program still dies of
# the signal (exit status 128 + its number).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# The sanitizers' runtime would take these signals for a report of its own.
NO_SANITIZER_SIGNALS=ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0:detect_leaks=0

# The program under script(1), so what it wrote to the terminal is kept in NAME.out.
recorded_start() {
  local name=$1
  shift
  local wrapper="$E2E_DIR/$name.record.sh"
  printf '#!/bin/sh\nexec script -q -f -e -c %q %q\n' "$E2E_EXE" "$E2E_DIR/$name.out" >"$wrapper"
  chmod +x "$wrapper"
  E2E_EXE=$wrapper e2e_start "$name" 80 25 STY= "$NO_SANITIZER_SIGNALS" "$@"
}

written() { LC_ALL=C sed 's/\x1b/\\e/g' "$E2E_DIR/$1.out" | tr -d '\n'; }

# After the death: the exit status of the signal, the terminal sane, and mode 1036 given back
# after it was last set.
check_given_back() {
  local name=$1 number=$2 code out
  code=$(e2e_wait_exit "$name" 10) || { e2e_fail "$name: the program did not die"; return; }
  e2e_check "$name: died of signal $number (status $code)" [ "$code" = $((128 + number)) ]
  e2e_check "$name: terminal given back" e2e_terminal_sane "$name"
  out=$(written "$name")
  [[ $out == *'\e[?1036h'*'\e[?1036r'* ]] || e2e_fail "$name: mode 1036 not given back"
  [[ ${out##*'\e[?1036r'} != *'\e[?1036h'* ]] || e2e_fail "$name: mode 1036 set again at the end"
}

# Each fatal signal sent from outside while the typing screen is up.
case_signals() {
  local signal number name
  for signal in SEGV BUS ABRT FPE ILL; do
    name=sig_$signal
    number=$(kill -l "$signal")
    recorded_start "$name" RIBBONET_LPT1="$E2E_DIR/$name.prn"
    e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; continue; }
    e2e_type "$name" "abc"
    e2e_wait_for "$name" "Column: 13" 3 || e2e_fail "$name: the letters are not typed"
    kill -s "$signal" "$(pgrep -P "$(e2e_pid "$name")" -x RIBBONET.EXE || e2e_pid "$name")"
    check_given_back "$name" "$number"
    e2e_stop "$name"
  done
}

# A queue module beside the program whose port faults when the first byte is offered.
case_faulting_module() {
  local folder=$E2E_DIR/faulting
  mkdir -p "$folder"
  cp "$E2E_EXE" "$folder/RIBBONET.EXE"
  cat >"$folder/module.cpp" <<'CODE'
#include <cstdint>

#include "platform/linux/ports/queue_link.h"

extern "C" __attribute__((visibility("default"))) const std::uint32_t ribbonet_queue_interface =
    platform::QUEUE_MODULE_INTERFACE;

extern "C" __attribute__((visibility("default"))) platform::QueueLink* ribbonet_open_queue_port(
    const char*, const char*) {
  volatile int* nowhere = nullptr;
  return reinterpret_cast<platform::QueueLink*>(static_cast<long>(*nowhere));
}
CODE
  c++ -std=c++20 -I "$(dirname "$0")/../.." -shared -fPIC -O0 -o "$folder/libribbonet-queue.so" \
    "$folder/module.cpp"
  E2E_EXE=$folder/RIBBONET.EXE recorded_start module RIBBONET_LPT1="cups:office"
  e2e_wait_for module "F9 Exit to DOS" 5 || { e2e_fail "module: no typing screen"; return; }
  e2e_type module "x"
  e2e_keys module Enter
  check_given_back module "$(kill -l SEGV)"
  e2e_stop module
}

e2e_run_cases case_signals case_faulting_module
e2e_finish
