// A page printer behind a queue port: the time and allocations to draw one full 66-line sheet as
// a PDF page, to send it as a job, and what the key loop pays per byte while a queue port takes
// a whole sheet (its allocations must be none; the drawing happens on the port's worker).
//
//   queue_bench --out FILE [--queue TARGET] [--rounds N] [--sheets N]
//
// With a queue, --sheets N (1000 unless given) sheets also go through one port, as a long
// session would send them, and the program's resident memory is taken after the 10th and the
// last.
//   queue_bench --smoke        a few drawings, checked
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/percentile.h"
#include "paper/paper_model.h"
#include "paper/sheet_pdf.h"
#include "queue/queue_address.h"
#include "queue/queue_ipp.h"
#include "queue/queue_port.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using bench::percentile;

// A sheet as full as typing makes it: 66 lines of 80 characters with CR LF, some of them
// underlined by backspaces and overstrikes, and a form feed that ends it.
std::string full_sheet_bytes() {
  std::string bytes;
  const std::string text = "The quick brown fox jumps over the lazy dog; 0123456789 ";
  for (int line = 0; line < paper::SHEET_LINES; ++line) {
    for (int column = 0; column < 80; ++column)
      bytes.push_back(text[static_cast<std::size_t>(line + column) % text.size()]);
    if (line % 8 == 0) bytes += "\r__________";
    bytes += "\r\n";
  }
  bytes.push_back('\f');
  return bytes;
}

struct Drawing {
  std::vector<double> ms;
  std::size_t allocations = 0;  // operator new calls for one drawing
  std::string pdf;
  bool ok = true;
};

Drawing draw_sheets(const std::string& bytes, int rounds) {
  paper::PaperModel model;
  model.feed(bytes);
  const paper::Sheet* sheet = &model.sheet(0);
  Drawing drawing;
  drawing.ms.reserve(static_cast<std::size_t>(rounds));
  for (int round = 0; round < rounds; ++round) {
    std::string error;
    bench::start_counting_allocations();
    Clock::time_point start = Clock::now();
    drawing.ok =
        paper::sheets_pdf({&sheet, 1}, paper::PageLayout{}, drawing.pdf, error) && drawing.ok;
    drawing.ms.push_back(ms_since(start));
    drawing.allocations = bench::stop_counting_allocations();
  }
  return drawing;
}

// The program's resident memory now (KiB).
long resident_kib() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(statm);
  return resident < 0 ? -1 : resident * 4;
}

struct LongSession {
  long rss_after_10_kib = -1;
  long rss_at_end_kib = -1;
  int refused = 0;
};

// Sheet after sheet through one port. Each sheet's first byte waits for the worker to answer
// whether the queue is ready, so the memory is taken with the earlier sheets sent.
LongSession long_session(const char* queue, const std::string& sheet, int sheets) {
  LongSession session;
  queue::QueuePort port(queue, "LPT1");
  for (int n = 1; n <= sheets; ++n) {
    for (char byte : sheet)
      if (port.offer(static_cast<std::uint8_t>(byte)) != platform::PortAnswer::Accepted)
        ++session.refused;
    if (n == 10) session.rss_after_10_kib = resident_kib();
  }
  port.offer(' ');  // waits for the last sheet's job to be on its way
  session.rss_at_end_kib = resident_kib();
  port.finish_sheets();
  return session;
}

int smoke() {
  Drawing drawing = draw_sheets(full_sheet_bytes(), 3);
  bool ok = drawing.ok && drawing.pdf.starts_with("%PDF-") && drawing.ms.size() == 3;
  std::printf("one full sheet drawn: %.2f ms, %zu bytes of PDF  %s\n", percentile(drawing.ms, 0.5),
              drawing.pdf.size(), ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--smoke") == 0) return smoke();
  const char* out_path = nullptr;
  const char* queue = nullptr;
  int rounds = 50;
  int sheets = 1000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--out") == 0) out_path = argv[i + 1];
    if (std::strcmp(argv[i], "--queue") == 0) queue = argv[i + 1];
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--sheets") == 0) sheets = std::max(10, std::atoi(argv[i + 1]));
  }
  if (out_path == nullptr) {
    std::fprintf(stderr, "usage: queue_bench --out FILE [--queue TARGET] [--rounds N]\n");
    return 2;
  }
  const std::string bytes = full_sheet_bytes();
  Drawing drawing = draw_sheets(bytes, rounds);

  // Sending the drawn page, as the port's worker does, and a whole sheet through the port.
  std::vector<double> send_ms, offer_us;
  std::size_t key_allocations = 0;
  int refused = 0;
  double finish_ms = -1;
  if (queue != nullptr) {
    queue::QueueAddress address;
    if (queue::parse_queue_address(queue, address)) {
      for (int round = 0; round < std::min(rounds, 10); ++round) {
        Clock::time_point start = Clock::now();
        if (queue::send_queue_job(address, drawing.pdf, "queue_bench", {}) !=
            platform::PortTrouble::None)
          ++refused;
        send_ms.push_back(ms_since(start));
      }
    }
    queue::QueuePort port(queue, "LPT1");
    // The first byte asks the queue whether it is there; the rest go as typing sends them.
    if (port.offer(bytes[0]) != platform::PortAnswer::Accepted) ++refused;
    offer_us.reserve(bytes.size());  // the measuring itself allocates nothing below
    bench::start_counting_allocations();
    for (std::size_t i = 1; i < bytes.size(); ++i) {
      Clock::time_point start = Clock::now();
      if (port.offer(static_cast<std::uint8_t>(bytes[i])) != platform::PortAnswer::Accepted)
        ++refused;
      offer_us.push_back(ms_since(start) * 1000);
    }
    key_allocations = bench::stop_counting_allocations();
    Clock::time_point start = Clock::now();
    port.finish_sheets();
    finish_ms = ms_since(start);
  }
  LongSession session;
  if (queue != nullptr) session = long_session(queue, bytes, sheets);

  std::FILE* out = std::fopen(out_path, "w");
  if (out == nullptr) return 1;
  std::fprintf(out,
               "{\"draw_ms_median\": %.3f, \"draw_ms_p99\": %.3f, \"draw_allocations\": %zu, "
               "\"pdf_bytes\": %zu, \"queue\": %s, \"send_ms_median\": %.3f, "
               "\"offer_us_median\": %.3f, \"offer_us_p99\": %.3f, \"offered_bytes\": %zu, "
               "\"key_allocations\": %zu, \"finish_ms\": %.3f, \"refused\": %d, "
               "\"session_sheets\": %d, \"rss_after_10_kib\": %ld, \"rss_at_end_kib\": %ld}\n",
               percentile(drawing.ms, 0.5), percentile(drawing.ms, 0.99), drawing.allocations,
               drawing.pdf.size(), queue != nullptr ? "true" : "false", percentile(send_ms, 0.5),
               percentile(offer_us, 0.5), percentile(offer_us, 0.99), offer_us.size(),
               key_allocations, finish_ms, refused + session.refused, sheets,
               session.rss_after_10_kib, session.rss_at_end_kib);
  std::fclose(out);
  return drawing.ok && refused == 0 ? 0 : 1;
}
