// Offers to a print queue made beside the key loop: the loop waits no longer than it is told,
// keeps waiting through its waiter, and a late answer is neither lost nor taken twice.
#include "platform/linux/ports/queue_offer_aside.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

using platform::PortAnswer;

namespace {

// A queue that answers only when the test lets it, with the answer the test sets.
class HeldQueue final : public platform::QueueLink {
 public:
  PortAnswer offer(std::uint8_t byte) override {
    std::unique_lock lock(mutex_);
    offered_ += static_cast<char>(byte);
    change_.wait(lock, [this] { return !answers_.empty(); });
    const PortAnswer answer = answers_.front();
    answers_.pop_front();
    ++answered_;
    return answer;
  }
  void finish_sheets() override {}
  platform::PortTrouble check_now() override { return platform::PortTrouble::None; }
  platform::PortTrouble last_trouble() const override { return platform::PortTrouble::None; }
  void follow_end_request(const volatile std::sig_atomic_t*) override {}

  // Lets the next offer (or the one under way) answer `answer`.
  void release(PortAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
    change_.notify_all();
  }
  std::string offered() {
    std::lock_guard lock(mutex_);
    return offered_;
  }
  int answered() {
    std::lock_guard lock(mutex_);
    return answered_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable change_;
  std::string offered_;
  std::deque<PortAnswer> answers_;  // the answers the next offers give, in turn
  int answered_ = 0;
};

int waits = 0;
void counting_wait(void*, int, int ms) {
  ++waits;
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
const platform::PortWaiter waiter{counting_wait, nullptr};

// Offers `byte` to a queue that does not answer: no answer within the wait, the waiter used.
void offer_unanswered(platform::QueueOfferAside& aside, HeldQueue& queue, std::uint8_t byte) {
  waits = 0;
  PortAnswer answer = PortAnswer::Accepted;
  EXPECT_FALSE(aside.offer(queue, byte, 60, waiter, answer));
  EXPECT_GT(waits, 1) << "the keys were not waited for in slices";
}

TEST(QueueOfferAside, AnAnswerLateIsTakenOnceAndInItsOrder) {
  struct Case {
    const char* what;
    PortAnswer late;         // what the queue answered the first byte, after the wait
    std::uint8_t next;       // the byte offered next (F10 offers the refused one again)
    const char* offered;     // what the queue saw
    PortAnswer next_answer;  // the next offer's answer (the queue takes what follows)
  } cases[] = {
      {"taken late, offered again", PortAnswer::Accepted, 'a', "a", PortAnswer::Accepted},
      {"taken late, another byte", PortAnswer::Accepted, 'b', "ab", PortAnswer::Accepted},
      {"refused late, offered again", PortAnswer::Refused, 'a', "aa", PortAnswer::Accepted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeldQueue queue;
    platform::QueueOfferAside aside;
    aside.start();
    offer_unanswered(aside, queue, 'a');
    queue.release(c.late);
    queue.release(PortAnswer::Accepted);  // for an offer that follows, if any
    PortAnswer answer = PortAnswer::Refused;
    ASSERT_TRUE(aside.offer(queue, c.next, 2000, waiter, answer));
    EXPECT_EQ(answer, c.next_answer);
    aside.finish();
    EXPECT_EQ(queue.offered(), c.offered);
  }
}

TEST(QueueOfferAside, TheEndWaitsForTheOfferUnderWay) {
  HeldQueue queue;
  platform::QueueOfferAside aside;
  aside.start();
  offer_unanswered(aside, queue, 'x');
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    queue.release(PortAnswer::Accepted);
  });
  aside.finish();
  EXPECT_EQ(queue.answered(), 1) << "the end did not wait for the queue's answer";
  late.join();
  EXPECT_EQ(queue.offered(), "x");
}

}  // namespace
