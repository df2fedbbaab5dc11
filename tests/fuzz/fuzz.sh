#!/usr/bin/env bash
# Runs a fuzzer (key_stream_fuzzer or terminal_bytes_fuzzer) for a number of seconds:
#   bash tests/fuzz/fuzz.sh FUZZER [SECONDS] [CORPUS_DIR]
# It starts from its seeds in seeds/NAME beside this script, with NAME.dict. Without CORPUS_DIR the inputs it finds are
# thrown away at the end; with one they are kept there for the next run. RIBBONET_FUZZ_SEED
# chooses the seed (1 unless set), RIBBONET_FUZZ_JOBS runs that many fuzzers side by side,
# RIBBONET_FUZZ_PRINT_FILE names the printed manual (build/RIBBONET.PRN) the program may print.
# A finding is kept in a scratch folder, written down as keys, and the exit status is 1.
set -euo pipefail
fuzzer=$(realpath "$1")
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$fuzzer" _fuzzer)
work=$(mktemp -d "${TMPDIR:-/tmp}/ribbonet-fuzz.XXXXXX")
corpus=${3:-$work/corpus}
mkdir -p "$corpus"
corpus=$(realpath "$corpus")
print_file=${RIBBONET_FUZZ_PRINT_FILE:+$(realpath "$RIBBONET_FUZZ_PRINT_FILE")}
# The program opens files by name in its working folder: give it copies of its own, never the
# build's, and an empty folder for sessions without them. It saves its settings into its own
# file, and the fuzzer carries the same marker.
cd "$work"
mkdir with_files without_files
cp "$fuzzer" with_files/RIBBONET.EXE
if [ -n "$print_file" ]; then cp "$print_file" with_files/RIBBONET.PRN; fi
options=(-seed="${RIBBONET_FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 -max_len=2048
  -rss_limit_mb=2048 -dict="$here/$name.dict" -artifact_prefix="$work/" -print_final_stats=1)
jobs=${RIBBONET_FUZZ_JOBS:-1}
[ "$jobs" -gt 1 ] && options+=(-fork="$jobs")
# In a process group of its own, so that stopping this script stops every fuzzing job too.
setsid "$fuzzer" "${options[@]}" "$corpus" "$here/seeds/$name" 2>"$work/log" &
group=$!
trap 'kill -TERM -- "-$group" 2>/dev/null; exit 130' INT TERM
status=0
wait "$group" || status=$?
trap - INT TERM
grep -E '^(#[0-9]+ *DONE|Done|stat::)' "$work/log" || tail -5 "$work/log"
findings=$(find "$work" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'timeout-*' \
  -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'oom-*')
if [ -z "$findings" ] && [ "$status" -ne 0 ]; then
  echo "the fuzzer stopped with exit $status and no finding; its log is $work/log:"
  tail -5 "$work/log"
  exit 1
fi
if [ -n "$findings" ]; then
  echo "FUZZ FINDING (exit $status); kept in $work"
  grep -E 'ERROR|broken:|session:|SUMMARY|runtime error' "$work/log" | head -20 || true
  for f in $findings; do
    echo "== $f"
    RIBBONET_FUZZ_SHOW=1 "$fuzzer" -runs=1 "$f" 2>&1 | grep -E '^start ' | head -1 || true
    echo "replay: (cd $work && $fuzzer $f)"
  done
  exit 1
fi
rm -rf "$work"
echo "no finding in $seconds seconds"
