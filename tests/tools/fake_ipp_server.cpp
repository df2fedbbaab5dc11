// A print server of the test's own for the end-to-end tests: fake_ipp_server WAY PORT_FILE
// NOTE_FILE listens on 127.0.0.1, writes the port it got to PORT_FILE, behaves as WAY says
// (stall, password, no-queue, stopped, rejecting), and adds to NOTE_FILE a line "job" once a
// job has come and a line "credentials" once a client has sent any. Ends on SIGTERM or SIGINT.
#include "fake_ipp_server.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

volatile std::sig_atomic_t stop = 0;

void on_signal(int) {
  stop = 1;
}

bool way_named(const char* name, ServerWay& way) {
  const struct {
    const char* name;
    ServerWay way;
  } ways[] = {{"stall", ServerWay::Stall},
              {"password", ServerWay::AskPassword},
              {"no-queue", ServerWay::NoSuchQueue},
              {"stopped", ServerWay::Stopped},
              {"rejecting", ServerWay::RejectingJobs}};
  for (const auto& w : ways)
    if (std::strcmp(w.name, name) == 0) return way = w.way, true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  ServerWay way;
  if (argc != 4 || !way_named(argv[1], way)) {
    std::fprintf(stderr,
                 "usage: fake_ipp_server stall|password|no-queue|stopped|rejecting "
                 "PORT_FILE NOTE_FILE\n");
    return 2;
  }
  std::signal(SIGTERM, on_signal);
  std::signal(SIGINT, on_signal);
  std::signal(SIGPIPE, SIG_IGN);
  FakeIppServer server(way);
  if (server.port() == 0) return 1;
  std::FILE* port_file = std::fopen(argv[2], "w");
  if (port_file == nullptr) return 1;
  std::fprintf(port_file, "%d\n", server.port());
  std::fclose(port_file);
  auto note = [&](const char* line) {
    if (std::FILE* file = std::fopen(argv[3], "a")) {
      std::fprintf(file, "%s\n", line);
      std::fclose(file);
    }
  };
  bool credentials_noted = false, job_noted = false;
  while (!stop) {
    if (!credentials_noted && server.credentials_sent()) note("credentials");
    credentials_noted = credentials_noted || server.credentials_sent();
    if (!job_noted && server.job_arrived()) note("job");
    job_noted = job_noted || server.job_arrived();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}
