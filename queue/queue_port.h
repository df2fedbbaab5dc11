// A port whose printer takes whole jobs through a print queue (ipp://, ipps://, cups:): the
// bytes are drawn into sheets and each finished sheet goes as a one-page PDF job, or with ?raw
// they go unchanged as raw jobs. Jobs are sent by a worker thread beside the key loop.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/end_request.h"
#include "platform/linux/ports/queue_link.h"
#include "platform/machine.h"

namespace queue {

// A raw job goes when the typing has paused this long (or at a form feed, or at the end).
inline constexpr int RAW_PAUSE_MS = 1000;
// The longest a byte waits for the queue's answer to "are you there and taking jobs?".
inline constexpr int QUEUE_ASK_WAIT_MS = 2500;
// The longest the end of the program waits for the jobs still to be sent.
inline constexpr int QUEUE_END_WAIT_MS = 6000;
// The same for a program asked to end by a signal (SIGTERM, SIGHUP, SIGINT).
inline constexpr int QUEUE_SIGNAL_END_WAIT_MS = 1000;

struct QueueShared;

class QueuePort final : public platform::QueueLink {
 public:
  // `target` as the port's variable holds it; `port_name` ("LPT1") names its jobs and files.
  QueuePort(const char* target, const char* port_name);
  ~QueuePort() override;
  QueuePort(const QueuePort&) = delete;
  QueuePort& operator=(const QueuePort&) = delete;

  // Takes the byte unless the queue is not there or not taking jobs, or a finished sheet is
  // held because it could not be sent (the held sheets are sent again first). Allocates nothing.
  platform::PortAnswer offer(std::uint8_t byte) override;

  // The end of the program: the sheet being printed is finished and sent, jobs in flight are
  // waited for (at most QUEUE_END_WAIT_MS, QUEUE_SIGNAL_END_WAIT_MS after a signal), and every
  // sheet that could still not be sent is written as a PDF file, its path printed on stderr. Bytes
  // offered afterwards are refused.
  void finish_sheets() override;
  platform::PortTrouble check_now() override;
  platform::PortTrouble last_trouble() const override { return trouble_; }
  bool queue_name(char* name, int size) const override;
  bool local_server(char* name, int size) const override;
  void follow_end_request(const volatile std::sig_atomic_t* signal_number) override {
    end_request_ = signal_number;
  }

 private:
  platform::PortTrouble ask_ready();  // None when the queue takes the byte
  bool hand_over(std::uint8_t byte, long long now_ms);
  bool ends_job(std::uint8_t byte);
  bool wait_for_worker(std::unique_lock<std::mutex>& lock);
  void say_unusable() const;

  std::shared_ptr<QueueShared> shared_;  // what the key loop and the worker share
  bool open_ = false;            // the queue said ready at the first byte of this sheet or job
  int lines_ = 0;                // line feeds on the sheet being printed
  long long last_byte_ms_ = -1;  // when the last byte was taken
  bool finished_ = false;
  platform::PortTrouble trouble_ = platform::PortTrouble::None;  // why the last byte was refused
  // The program's own flag for a signal asking it to end (this module's copy is never set).
  const volatile std::sig_atomic_t* end_request_ = &platform::end_request_flag::number;
};

}  // namespace queue
