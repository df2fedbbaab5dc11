// A byte offered to a print queue on a thread of its own, so that the key loop waits for the
// print server's answer no longer than the busy wait and reads the keys meanwhile.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/linux/ports/port_write.h"
#include "platform/linux/ports/queue_link.h"

namespace platform {

class QueueOfferAside {
 public:
  QueueOfferAside() = default;
  ~QueueOfferAside();  // an offer still under way is waited for: it ends within the queue's wait
  QueueOfferAside(const QueueOfferAside&) = delete;
  QueueOfferAside& operator=(const QueueOfferAside&) = delete;

  // Starts the thread the offers are made on, before the keys are read, so that an offer
  // allocates nothing. Without it the offers are made on the caller's thread.
  void start();
  // Offers `byte` to `queue` and waits up to wait_ms, through `waiter`, for the answer. False
  // when none came: the offer goes on, and the next call waits for it first. An earlier offer
  // that the queue took late stands for this one when it was of the same byte (F10 offers the
  // refused byte again); otherwise this byte is offered after it.
  bool offer(QueueLink& queue, std::uint8_t byte, int wait_ms, const PortWaiter& waiter,
             PortAnswer& answer);
  // Waits for an offer still under way; afterwards the queue may be used directly.
  void finish();

 private:
  void serve();
  bool wait_for(long long deadline_ms, const PortWaiter& waiter);

  std::mutex mutex_;
  std::condition_variable change_;
  QueueLink* queue_ = nullptr;  // the queue of the offer asked for, until the thread takes it
  std::uint8_t byte_ = 0;       // the byte of the offer under way, or of the last one
  PortAnswer answer_ = PortAnswer::Refused;  // the queue's answer, once done_
  std::atomic<bool> done_{true};             // no offer is under way
  bool pending_ = false;                     // an offer was made whose answer is not taken
  bool stopping_ = false;
  bool started_ = false;
  std::thread thread_;
};

}  // namespace platform
