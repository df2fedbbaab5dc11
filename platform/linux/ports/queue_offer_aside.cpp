// A byte offered to a print queue on a thread of its own, waited for beside the keys.
#include "platform/linux/ports/queue_offer_aside.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/end_request.h"
#include "platform/linux/ports/quiet_thread.h"

namespace platform {

namespace {

// The answer is looked for this often while the keys are read.
constexpr int ANSWER_SLICE_MS = 10;

}  // namespace

QueueOfferAside::~QueueOfferAside() {
  if (!started_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  change_.notify_all();
  thread_.join();
}

void QueueOfferAside::start() {
  if (!started_) started_ = start_quiet_thread(thread_, [this] { serve(); });
}

// The thread's life: each offer asked for is made in its turn, until the end.
void QueueOfferAside::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    change_.wait(lock, [this] { return queue_ != nullptr || stopping_; });
    if (queue_ == nullptr) return;
    QueueLink* queue = queue_;
    queue_ = nullptr;
    const std::uint8_t byte = byte_;
    lock.unlock();
    const PortAnswer answer = queue->offer(byte);
    lock.lock();
    answer_ = answer;
    done_ = true;
    change_.notify_all();
  }
}

void QueueOfferAside::finish() {
  if (!started_) return;
  std::unique_lock lock(mutex_);
  change_.wait(lock, [this] { return done_.load(); });
}

bool QueueOfferAside::wait_for(long long deadline_ms, const PortWaiter& waiter) {
  for (;;) {
    if (done_) return true;
    const long long left = deadline_ms - monotonic_ms();
    if (left <= 0 || end_requested() != 0) return false;
    waiter.wait_for_line(-1, static_cast<int>(std::min<long long>(left, ANSWER_SLICE_MS)));
  }
}

bool QueueOfferAside::offer(QueueLink& queue, std::uint8_t byte, int wait_ms,
                            const PortWaiter& waiter, PortAnswer& answer) {
  if (!started_) {
    // No thread: the offer is made here, waiting as long as the queue waits.
    answer = queue.offer(byte);
    return true;
  }
  const long long deadline = monotonic_ms() + wait_ms;
  if (pending_) {
    if (!wait_for(deadline, waiter)) return false;
    pending_ = false;
    std::lock_guard lock(mutex_);
    if (answer_ == PortAnswer::Accepted && byte_ == byte) {
      answer = PortAnswer::Accepted;
      return true;
    }
  }
  {
    std::lock_guard lock(mutex_);
    queue_ = &queue;
    byte_ = byte;
    done_ = false;
  }
  change_.notify_all();
  pending_ = true;
  if (!wait_for(deadline, waiter)) return false;
  pending_ = false;
  std::lock_guard lock(mutex_);
  answer = answer_;
  return true;
}

}  // namespace platform
