// A byte offered to a print queue on a thread of its own, so that the key loop waits for the
// print server's answer no longer than the busy wait and reads the keys meanwhile.
#pragma once

#include <cstdint>
#include <memory>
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

  // Offers `byte` to `queue` and waits up to wait_ms, through `waiter`, for the answer. False
  // when none came: the offer goes on, and the next call waits for it first. An earlier offer
  // that the queue took late stands for this one when it was of the same byte (F10 offers the
  // refused byte again); otherwise this byte is offered after it.
  bool offer(QueueLink& queue, std::uint8_t byte, int wait_ms, const PortWaiter& waiter,
             PortAnswer& answer);
  // Waits for an offer still under way; afterwards the queue may be used directly.
  void finish();

 private:
  struct Pending;
  bool wait_for(long long deadline_ms, const PortWaiter& waiter);

  std::shared_ptr<Pending> pending_;  // the offer under way, or the last one
  std::thread thread_;
};

}  // namespace platform
