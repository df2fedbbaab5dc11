// Keys through the program on the scripted machine: keys per second and the heap allocations
// made while they are handled. `--smoke` runs a few keys of each stream and checks the harness.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/allocation_counter.h"
#include "bench/key_streams.h"
#include "bench/scripted_run.h"

namespace {

struct Stream {
  const char* name;
  bench::KeyStream (*make)();
  char printer_type;
};

const Stream streams[] = {
    {"line_mode_prose", bench::line_mode_prose, 'L'},
    {"character_mode_dot_matrix", bench::character_mode_prose, 'D'},
    {"editing_keys", bench::editing_keys, 'L'},
};

void keys_through_program(benchmark::State& bench_state, const Stream& stream) {
  const bench::KeyStream keys = stream.make();
  std::size_t allocations = 0;
  long bytes = 0;
  for (auto _ : bench_state) {
    bench_state.PauseTiming();
    platform::ScriptedMachine machine(false);
    bench_state.ResumeTiming();
    bench::ScriptedRun run = bench::run_keys(machine, keys, stream.printer_type);
    allocations += run.allocations;
    bytes += run.bytes_offered;
    if (!run.used_every_key) {
      bench_state.SkipWithError("the program did not use every key");
      break;
    }
  }
  bench_state.SetItemsProcessed(bench_state.iterations() * static_cast<long>(keys.size()));
  bench_state.counters["keys"] = static_cast<double>(keys.size());
  bench_state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  bench_state.counters["printed_bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// A few keys of every stream: the run must use them all, print, and allocate nothing.
int smoke() {
  int failures = 0;
  // The counter itself must see an allocation, or its zeros below would mean nothing.
  bench::start_counting_allocations();
  int* probe = new int(1);
  benchmark::DoNotOptimize(probe);
  delete probe;
  if (bench::stop_counting_allocations() != 1) {
    std::printf("the allocation counter does not count\n");
    ++failures;
  }
  for (const Stream& stream : streams) {
    platform::ScriptedMachine machine(false);
    bench::KeyStream keys = bench::first_keys(stream.make(), 40);
    keys.push_back({13, 0});  // ENTER puts the line on paper in either mode
    bench::ScriptedRun run = bench::run_keys(machine, keys, stream.printer_type);
    bool ok = run.used_every_key && run.allocations == 0 && run.bytes_offered > 0;
    std::printf("%-28s keys %3zu  allocations %zu  bytes to LPT1 %ld  %s\n", stream.name,
                keys.size(), run.allocations, run.bytes_offered, ok ? "ok" : "FAILED");
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--smoke") == 0) return smoke();
  for (const Stream& stream : streams)
    benchmark::RegisterBenchmark(stream.name, keys_through_program, stream)
        ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
