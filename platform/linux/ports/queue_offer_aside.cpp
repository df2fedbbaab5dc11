// A byte offered to a print queue on a thread of its own, waited for beside the keys.
#include "platform/linux/ports/queue_offer_aside.h"

#include <algorithm>
#include <atomic>

#include "platform/clock.h"
#include "platform/end_request.h"
#include "platform/linux/ports/quiet_thread.h"

namespace platform {

namespace {

// The answer is looked for this often while the keys are read.
constexpr int ANSWER_SLICE_MS = 10;

}  // namespace

struct QueueOfferAside::Pending {
  std::uint8_t byte = 0;
  PortAnswer answer = PortAnswer::Refused;
  std::atomic<bool> done{false};
};

QueueOfferAside::~QueueOfferAside() {
  finish();
}

void QueueOfferAside::finish() {
  if (thread_.joinable()) thread_.join();
}

bool QueueOfferAside::wait_for(long long deadline_ms, const PortWaiter& waiter) {
  for (;;) {
    if (pending_->done) {
      finish();
      return true;
    }
    const long long left = deadline_ms - monotonic_ms();
    if (left <= 0 || end_requested() != 0) return false;
    waiter.wait_for_line(-1, static_cast<int>(std::min<long long>(left, ANSWER_SLICE_MS)));
  }
}

bool QueueOfferAside::offer(QueueLink& queue, std::uint8_t byte, int wait_ms,
                            const PortWaiter& waiter, PortAnswer& answer) {
  const long long deadline = monotonic_ms() + wait_ms;
  if (pending_) {
    if (!wait_for(deadline, waiter)) return false;
    if (pending_->answer == PortAnswer::Accepted && pending_->byte == byte) {
      answer = PortAnswer::Accepted;
      pending_.reset();
      return true;
    }
  }
  finish();
  auto pending = std::make_shared<Pending>();
  pending->byte = byte;
  pending_ = pending;
  if (!start_quiet_thread(thread_, [pending, &queue] {
        pending->answer = queue.offer(pending->byte);
        pending->done = true;
      })) {
    // No thread: the offer is made here, waiting as long as the queue waits.
    answer = queue.offer(byte);
    pending_.reset();
    return true;
  }
  if (!wait_for(deadline, waiter)) return false;
  answer = pending_->answer;
  pending_.reset();
  return true;
}

}  // namespace platform
