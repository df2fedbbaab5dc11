#!/usr/bin/env bash
# The settings save under faults made for real: the program killed at each system call of the
# save (strace), its flush failing (strace), an owner or group it may not
# give the copy, and a program file with two names. After each: the file is whole, with the old
# settings or the new, nothing is left beside it once the next save has run, and what is not
# its bytes (owner, group, mode, attributes) is as it was.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
BUILT=$E2E_EXE
source "$(dirname "$0")/settings_lib.sh"

# Sanitizer leak checks cannot run under a tracer; a program killed has nothing to report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0

# trace NAME STRACE-OPTIONS...: attaches strace to the running program and waits until it is.
trace() {
  local name=$1
  shift
  strace -p "$(e2e_pid "$name")" -o "$E2E_DIR/$name.strace" "$@" 2>"$E2E_DIR/$name.strace-err" &
  echo $! >"$E2E_DIR/$name.strace-pid"
  e2e_wait_until -t 5 grep -q attached "$E2E_DIR/$name.strace-err" || e2e_fail "$name: strace did not attach"
}

untrace() {
  local pid
  pid=$(cat "$E2E_DIR/$1.strace-pid")
  kill -INT "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

copies_left() { find "$1" -maxdepth 1 -name '.RIBBONET.EXE.*' | wc -l; }

# The settings dialog at the point where ENTER saves.
ready_to_save() {
  local name=$1
  e2e_keys "$name" F7
  e2e_wait_for "$name" "PRINT TO:" || e2e_fail "$name: no printer dialog"
  e2e_keys "$name" L C O M 2
  e2e_settle "$name"
}

# A dry run: the system calls the program makes from ENTER until the save is over, numbered as
# strace counts them after it attached.
dir=$(fresh_copy)
start dry "$dir"
ready_to_save dry
trace dry
e2e_keys dry Enter
e2e_wait_gone dry "PRINT TO:" || e2e_fail "dry: dialog stayed"
untrace dry
leave dry
saved_as_com2_l "$dir/RIBBONET.EXE" || e2e_fail "dry: not saved"
calls=$E2E_DIR/dry.strace
first=$(grep -n -m1 '^readlink(' "$calls" | cut -d: -f1) || true
last=$(grep -n '^fsync(' "$calls" | tail -1 | cut -d: -f1) || true
[ -n "$first" ] && [ -n "$last" ] || e2e_fail "dry: no save seen in the trace"

# Killed at system call N of the save: strace counts each system call on its own, so the kill
# goes to the Kth call of that name, as the dry run numbered them.
killed_at() {
  local n=$1 name=kill$1 dir code killed left call nth
  E2E_FAILURES=0
  call=$(sed -n "${n}p" "$calls" | sed 's/(.*//')
  nth=$(head -n "$n" "$calls" | grep -c "^$call(")
  dir=$(fresh_copy)
  start "$name" "$dir"
  ready_to_save "$name"
  trace "$name" -e inject="$call":signal=KILL:when="$nth"
  e2e_keys "$name" Enter
  code=$(e2e_wait_exit "$name") || e2e_fail "$name: not killed"
  untrace "$name"
  [ "${code:-}" = 137 ] || e2e_fail "$name: ended with '${code:-}', not by the kill"
  killed=$(grep -B1 'killed by SIGKILL' "$E2E_DIR/$name.strace" | head -1 | sed 's/(.*//') || true
  echo "$n $killed" >>"$E2E_DIR/killed"
  # Whole: the old file or the saved one, nothing in between, its mode as it was.
  cmp -s "$BUILT" "$dir/RIBBONET.EXE" || saved_as_com2_l "$dir/RIBBONET.EXE" ||
    e2e_fail "$name ($killed): the file is neither the old nor the saved one"
  [ "$(stat -c %a "$dir/RIBBONET.EXE")" = 755 ] || e2e_fail "$name ($killed): mode changed"
  left=$(copies_left "$dir")
  [ "$left" -le 1 ] || e2e_fail "$name ($killed): $left copies left"
  # Only a complete copy that was named for its rename can be left; the next save removes it.
  if [ "$left" = 1 ]; then
    echo "$killed" >>"$E2E_DIR/left-by"
    start "again$n" "$dir"
    accepted_save "again$n"
    leave "again$n"
    saved_as_com2_l "$dir/RIBBONET.EXE" || e2e_fail "again$n: not saved"
    e2e_check "again$n: the copy left by the kill is gone" no_leftovers "$dir"
  fi
  e2e_stop "$name"
  [ "$E2E_FAILURES" -eq 0 ]
}

if [ -n "$first" ] && [ -n "$last" ]; then
  batch=()
  # Inside the copy's long run of reads and writes, its first and last steps stand for the rest.
  steps=$(sed 's/(.*//' "$calls" | awk -v first="$first" -v last="$last" '
    { name[NR] = $0 }
    END {
      for (i = first; i <= last; i++) {
        bulk = 1
        for (j = i - 2; j <= i + 2; j++) if (name[j] != "pread64" && name[j] != "write") bulk = 0
        if (!bulk) print i
      }
    }')
  for n in $steps; do
    killed_at "$n" &
    batch+=($!)
    if [ "${#batch[@]}" -ge 8 ]; then
      for pid in "${batch[@]}"; do wait "$pid" || E2E_FAILURES=$((E2E_FAILURES + 1)); done
      batch=()
    fi
  done
  for pid in "${batch[@]}"; do wait "$pid" || E2E_FAILURES=$((E2E_FAILURES + 1)); done
  if [ -n "${RIBBONET_E2E_SHOW:-}" ]; then
    sort -n "$E2E_DIR/killed"
    cat "$E2E_DIR/left-by" 2>/dev/null || true
  fi
  # Every step that matters was hit: the copy, its owner, its flush, its names.
  for call in write fchown fsync linkat renameat; do
    grep -q " $call\$" "$E2E_DIR/killed" || e2e_fail "no kill at $call: $(cat "$E2E_DIR/killed")"
  done
  # A copy is left only by a kill between naming it and renaming it.
  if [ -s "$E2E_DIR/left-by" ]; then
    if grep -qvxE 'newfstatat|renameat' "$E2E_DIR/left-by"; then
      e2e_fail "copies left by kills at: $(sort -u "$E2E_DIR/left-by" | tr '\n' ' ')"
    fi
  fi
fi

# The flush of the copy fails: message 5, the file as it was, nothing left; the next save works.
flush_fails() {
  local dir
  dir=$(fresh_copy)
  start flush "$dir"
  ready_to_save flush
  trace flush -e trace=fsync -e inject=fsync:error=EIO:when=1
  e2e_keys flush Enter
  e2e_wait_for flush "Couldn't make changes to file RIBBONET.EXE." || e2e_fail "flush: no message"
  untrace flush
  cmp -s "$BUILT" "$dir/RIBBONET.EXE" || e2e_fail "flush: the file changed"
  e2e_check "flush: nothing left" no_leftovers "$dir"
  e2e_keys flush x
  accepted_save flush
  leave flush
  saved_as_com2_l "$dir/RIBBONET.EXE" || e2e_fail "flush: the second save did not take"
}

# as_user UID GID GROUPS PROGRAM: a wrapper that runs PROGRAM as that user; prints its path.
as_user() {
  local wrapper
  wrapper=$(mktemp "$E2E_DIR/as-user.XXXXXX")
  printf '#!/bin/sh\nexec setpriv --reuid=%s --regid=%s --groups=%s %s\n' "$1" "$2" "$3" "$4" \
    >"$wrapper"
  chmod 755 "$wrapper"
  echo "$wrapper"
}

# The file of another user, with a capability and an attribute of its own, saved by root: the
# copy carries them all.
everything_kept() {
  local dir
  dir=$(fresh_copy)
  chown 4242:4343 "$dir/RIBBONET.EXE"
  chmod 750 "$dir/RIBBONET.EXE"
  setfattr -n user.note -v kept "$dir/RIBBONET.EXE"
  setcap cap_net_bind_service+ep "$dir/RIBBONET.EXE"
  start kept "$dir"
  accepted_save kept
  leave kept
  saved_as_com2_l "$dir/RIBBONET.EXE" || e2e_fail "kept: not saved"
  [ "$(stat -c '%u %g %a %h' "$dir/RIBBONET.EXE")" = "4242 4343 750 1" ] ||
    e2e_fail "kept: owner, group, mode, links: $(stat -c '%u %g %a %h' "$dir/RIBBONET.EXE")"
  [ "$(getfattr --only-values -n user.note "$dir/RIBBONET.EXE" 2>/dev/null)" = kept ] ||
    e2e_fail "kept: the attribute was lost"
  getcap "$dir/RIBBONET.EXE" | grep -q cap_net_bind_service || e2e_fail "kept: capability lost"
  e2e_check "kept: nothing left" no_leftovers "$dir"
}

# What an ordinary user may not give the copy: the file left as it was, with message 5.
# refused_as_user NAME SETUP: SETUP DIR prepares the copy and prints the wrapper to run it with.
refused_as_user() {
  local name=$1 setup=$2 dir wrapper before
  dir=$(fresh_copy)
  chmod 755 "$E2E_DIR"
  wrapper=$("$setup" "$dir")
  before=$(stat -c '%u %g %a %h %i' "$dir/RIBBONET.EXE"; getcap "$dir/RIBBONET.EXE")
  start "$name" "$dir" "$wrapper"
  refused_save "$name" "$dir"
  cmp -s "$BUILT" "$dir/RIBBONET.EXE" || e2e_fail "$name: the file changed"
  [ "$(stat -c '%u %g %a %h %i' "$dir/RIBBONET.EXE"; getcap "$dir/RIBBONET.EXE")" = "$before" ] ||
    e2e_fail "$name: owner, mode, links or capability changed"
  e2e_check "$name: nothing left" no_leftovers "$dir"
}

# Another user's program, writable by the group, in the group's folder: the copy could not be
# given back to its owner.
another_owner() {
  chown 4242:4343 "$1" "$1/RIBBONET.EXE"
  chmod 775 "$1" "$1/RIBBONET.EXE"
  as_user 65534 65534 4343 "$1/RIBBONET.EXE"
}

refused_for_another_owner() { refused_as_user owner another_owner; }

# A running program with a second name: a copy would split them, so the save is refused.
two_names() {
  local dir
  dir=$(fresh_copy)
  ln "$dir/RIBBONET.EXE" "$dir/second-name.prn"
  start links "$dir"
  refused_save links "$dir"
  cmp -s "$BUILT" "$dir/RIBBONET.EXE" || e2e_fail "links: the file changed"
  [ "$(stat -c %h "$dir/RIBBONET.EXE")" = 2 ] || e2e_fail "links: the names were split"
}

# A file system without unnamed files (the O_TMPFILE open refused, as strace makes it): the copy
# is made under a name of its own pattern. The save works and leaves nothing; a save killed
# while writing that copy leaves it, and the next save removes it.
tmpfile_open=$(grep '^openat(' "$calls" | grep -n O_TMPFILE | cut -d: -f1) || true
named_copy() {
  local dir
  dir=$(fresh_copy)
  start named "$dir"
  ready_to_save named
  trace named -e inject=openat:error=EOPNOTSUPP:when="$tmpfile_open"
  e2e_keys named Enter
  e2e_wait_gone named "PRINT TO:" || e2e_fail "named: dialog stayed"
  if e2e_on_screen named "Couldn't"; then e2e_fail "named: the save was refused"; fi
  untrace named
  grep -q 'O_TMPFILE.*EOPNOTSUPP' "$E2E_DIR/named.strace" &&
    grep -q '"\.RIBBONET\.EXE\.[A-Za-z0-9]\{6\}", O_RDWR|O_CREAT|O_EXCL' "$E2E_DIR/named.strace" ||
    e2e_fail "named: the copy was not made under a name"
  leave named
  saved_as_com2_l "$dir/RIBBONET.EXE" || e2e_fail "named: not saved"
  e2e_check "named: nothing left" no_leftovers "$dir"

  dir=$(fresh_copy)
  start named_killed "$dir"
  ready_to_save named_killed
  trace named_killed -e inject=openat:error=EOPNOTSUPP:when="$tmpfile_open" \
    -e inject=write:signal=KILL:when=2
  e2e_keys named_killed Enter
  e2e_wait_exit named_killed >/dev/null || e2e_fail "named_killed: not killed"
  untrace named_killed
  cmp -s "$BUILT" "$dir/RIBBONET.EXE" || e2e_fail "named_killed: the file changed"
  [ "$(copies_left "$dir")" = 1 ] || e2e_fail "named_killed: $(copies_left "$dir") copies left"
  start named_again "$dir"
  accepted_save named_again
  leave named_again
  saved_as_com2_l "$dir/RIBBONET.EXE" || e2e_fail "named_again: not saved"
  e2e_check "named_again: the half copy is gone" no_leftovers "$dir"
}

cases=(flush_fails two_names)
if [ -n "$tmpfile_open" ]; then cases+=(named_copy); fi
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && command -v setcap >/dev/null; then
  cases+=(everything_kept refused_for_another_owner)
else
  echo "owner and capability cases: skipped, they need root, setpriv and setcap"
fi
e2e_run_cases "${cases[@]}"
e2e_finish
