#!/usr/bin/env bash
# Runs every benchmark in one go, prints one table and writes it to build-bench/bench-results.md
# (a build folder of its own: build/ is run.sh's, built without the tests).
# Keys through the program on the scripted machine (Google Benchmark), then the real program in a
# pseudo-terminal next to vim and cat, then the printing of the manual, then printing to a
# network printer of its own on 127.0.0.1 next to a file, then long documents drawn by the paper
# preview next to CUPS's text filter (`cupsfilter -m application/pdf`: a sheet's PDF against its
# for time and for size) and enscript (each left out when it is not installed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
rounds=${RIBBONET_BENCH_ROUNDS:-7}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target ribbonet key_bench pty_bench port_bench queue_bench \
  tcp_sink ribbonet-paper measured_run >/dev/null

"$build/bench/key_bench" --benchmark_repetitions="$rounds" --benchmark_min_time=0.2 \
  --benchmark_report_aggregates_only=true --benchmark_out="$build/key-bench.json" \
  --benchmark_out_format=json >/dev/null 2>&1

manual=""
for candidate in "$root/RIBBONET.PRN" "$root/instructions/RIBBONET.PRN" "$build/RIBBONET.PRN"; do
  if [ -f "$candidate" ]; then manual=$candidate; break; fi
done
# A program that did not answer every key still gets its table; the count is in the table.
status=0
"$build/bench/pty_bench" --program "$build/RIBBONET.EXE" --manual "$manual" --rounds "$rounds" \
  --keys 1000 --out "$build/pty-bench.json" || status=$?

"$build/bench/port_bench" --program "$build/RIBBONET.EXE" --rounds "$rounds" --letters 1000 \
  --out "$build/port-bench.json" || status=$?

# A page printer behind a queue port, on a print server of the benchmark's own (loopback only,
# stopped at the end) when cupsd is installed; the drawing is measured either way.
source "$root/tests/e2e/cups_server.sh"
queue_dir=$(mktemp -d "${TMPDIR:-/tmp}/ribbonet-bench.XXXXXX")
trap 'cups_stop_all; rm -rf "$queue_dir"' EXIT
queue_args=()
if cups_have_server && cups_start_all "$queue_dir" "$build/tests/tcp_sink" &&
  cups_add_queue bench; then
  queue_args=(--queue cups:bench)
fi
"$build/bench/queue_bench" --rounds $((rounds * 10)) --out "$build/queue-bench.json" \
  --sheets 1000 "${queue_args[@]}" || status=$?
cups_stop_all

python3 "$root/bench/paper_bench.py" --paper "$build/ribbonet-paper" \
  --runner "$build/bench/measured_run" --rounds 3 --out "$build/paper-bench.json" || status=$?

python3 "$root/bench/make_table.py" "$build/key-bench.json" "$build/pty-bench.json" \
  "$build/port-bench.json" "$build/queue-bench.json" "$build/paper-bench.json" \
  | tee "$build/bench-results.md"
echo
echo "Written to $build/bench-results.md"
exit "$status"
