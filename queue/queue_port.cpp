// The queue port: the key loop hands bytes to a worker thread through a fixed buffer, and the
// worker plays them into the printer model, draws and sends the finished sheets, and keeps the
// ones the queue would not take until they can be sent or the program ends.
#include "queue/queue_port.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "paper/page_layout.h"
#include "paper/paper_model.h"
#include "paper/sheet_fit.h"
#include "paper/sheet_pdf.h"
#include "platform/clock.h"
#include "platform/end_request.h"
#include "platform/linux/ports/quiet_thread.h"
#include "platform/linux/system/free_memory.h"
#include "platform/linux/system/program_name.h"
#include "platform/scan_codes.h"
#include "queue/held_sheet_files.h"
#include "queue/queue_address.h"
#include "queue/queue_ipp.h"
#include "queue/queue_media.h"

namespace queue {

namespace {

using ascii::LINE_FEED, ascii::FORM_FEED;
constexpr std::size_t INCOMING_SIZE = 64 * 1024;
// A full buffer (the worker stuck on a slow server) is a busy printer: refused after this.
constexpr int FULL_WAIT_MS = 2000;
// The end's wait is cut into slices of this, so that a signal shortens it soon.
constexpr long long QUEUE_SLICE_MS = 50;
// The server's answer to a question put this long before another stands for that one too.
constexpr long long QUEUE_ANSWER_KEPT_MS = 5000;
// A wait at the end longer than this is said on stderr.
constexpr long long QUEUE_SAY_WAIT_MS = 500;

// A finished sheet drawn as a PDF page with the paper it was drawn for, or on a raw port the
// bytes of a raw job.
struct Job {
  std::string document;
  JobMedia media;
};

}  // namespace

struct QueueShared {
  QueueAddress address;
  bool valid = false;
  std::string unusable;      // why the target cannot be used, said at the end
  paper::PageLayout layout;  // the queue's paper as last asked, for sheets kept as files
  std::string off_paper;     // why the offset puts the typing off the queue's paper, if it does
  std::string port_name;
  std::string title;

  std::mutex mutex;
  std::condition_variable work;    // the worker waits on it for bytes, questions and the end
  std::condition_variable answer;  // the key loop waits on it for answers and buffer space
  std::array<std::uint8_t, INCOMING_SIZE> incoming{};
  std::size_t incoming_count = 0;
  long long last_byte_ms = 0;
  unsigned asked = 0;     // questions put by the key loop
  unsigned answered = 0;  // the last question the worker answered
  platform::PortTrouble ready_trouble = platform::PortTrouble::None;  // its answer: None is ready
  std::string queue_name;          // the local queue's name, the default destination's once asked
  unsigned answers = 0;            // answers given so far
  long long answer_began_ms = -1;  // when the server was asked for the last of them
  bool finishing = false, finished = false;
  bool abandoned = false;  // the end stopped waiting: the worker must touch nothing more
  std::deque<Job> unsent;  // finished jobs the queue has not taken yet, oldest first
  std::string unplayed;    // bytes the worker took that are in no job yet (the sheet or raw job
                           // being gathered), for the end to keep should it stop waiting
  std::vector<std::string> kept;     // what is said on stderr at the end: files kept, troubles
  std::atomic<bool> holding{false};  // a job could not be sent: bytes wait until it is
  std::atomic<platform::PortTrouble> held_because{platform::PortTrouble::None};  // why not
  std::atomic<bool> sending{false};  // a job is on its way; the queue was ready as it began
  std::thread worker;
};

namespace {

bool leaves_ink(const paper::PaperModel& model) {
  for (int sheet = 0; sheet < model.sheet_count(); ++sheet)
    if (model.sheet(sheet).inked) return true;
  return false;
}

// Writes what could not be printed as a PDF file and says where; the mutex is held. A PDF
// page is written as it is; bytes (a raw job, or bytes no sheet was made of yet) are drawn as
// the sheets they make, and with `only_ink` are kept only when they leave ink on the paper.
void keep_document(QueueShared& shared, const std::string& document, bool is_bytes, bool only_ink) {
  std::string drawn, error, path;
  bool ready = true;
  if (is_bytes) {
    paper::PaperModel model;
    model.keep_stray_list(false);
    model.feed(document);
    if (only_ink && !leaves_ink(model)) return;
    ready = paper::paper_pdf(model, shared.layout, drawn, error);
  }
  std::string note = "a sheet that could not be printed ";
  if (ready && keep_held_sheet(is_bytes ? drawn : document, shared.port_name.c_str(), path))
    note += "is kept in " + path;
  else
    note += "could not be kept either";
  shared.kept.push_back(std::move(note));
}

// Writes every unsent job as a PDF file; the mutex is held. The jobs stay in the list: a
// worker the end stopped waiting for may still be sending the first.
void keep_unsent(QueueShared& shared) {
  for (const Job& job : shared.unsent)
    keep_document(shared, job.document, shared.address.raw, false);
}

// Whether the queue is there and taking jobs, asked of its server; the name the server gave
// the queue is kept for the screens. The mutex is not held.
platform::PortTrouble ask_queue_ready(QueueShared& shared) {
  std::string name;
  const platform::PortTrouble trouble = queue_ready(shared.address, &name);
  if (!name.empty()) {
    std::lock_guard lock(shared.mutex);
    shared.queue_name = name;
  }
  return trouble;
}

// The end stopped waiting for the worker: besides its unsent jobs, the bytes it has made no
// job of yet and those it has not even taken are kept; the mutex is held.
void keep_unplayed(QueueShared& shared) {
  std::string bytes = shared.unplayed;
  bytes.append(shared.incoming.begin(), shared.incoming.begin() + shared.incoming_count);
  keep_document(shared, bytes, true, true);
}

// The layout for the queue's paper (the locale's before the queue has said), with the target's
// origin, offset and pitch.
paper::PageLayout queue_layout(const QueueAddress& address, const QueuePaper& paper) {
  paper::PageLayout layout;
  layout.paper = paper.media.size;
  layout.left = paper.left;
  layout.top = paper.top;
  layout.right = paper.right;
  layout.bottom = paper.bottom;
  paper::drop_senseless_margins(layout);
  layout.from_edge = address.from_edge;
  layout.shift_x = address.shift_x;
  layout.shift_y = address.shift_y;
  layout.code_page = &address.code_page;
  layout.exact_pitch = address.exact_pitch;
  return layout;
}

paper::PageLayout first_layout(const QueueAddress& address) {
  QueuePaper paper;
  if (!media_by_name(address.media, paper.media)) paper.media.size = locale_paper_size();
  return queue_layout(address, paper);
}

// The paper the queue has and the refusal of an offset off it; false when the server did not
// answer (the paper is then the target's or the locale's).
bool read_queue_paper(const QueueAddress& address, paper::PageLayout& layout, JobMedia& media,
                      std::string& off_paper) {
  QueuePaper paper;
  const bool answered = queue_paper(address, paper);
  layout = queue_layout(address, paper);
  media = paper.media;
  off_paper = offset_refusal(layout);
  return answered;
}

class QueueWorker {
 public:
  explicit QueueWorker(std::shared_ptr<QueueShared> shared) : s_(std::move(shared)) {
    bytes_.reserve(INCOMING_SIZE);
    model_.keep_stray_list(false);
    layout_ = s_->layout;
  }

  void run() {
    std::unique_lock lock(s_->mutex);
    for (;;) {
      wait_for_work(lock);
      if (s_->abandoned) return;
      bytes_.assign(s_->incoming.begin(), s_->incoming.begin() + s_->incoming_count);
      s_->unplayed.append(s_->incoming.begin(), s_->incoming.begin() + s_->incoming_count);
      s_->incoming_count = 0;
      s_->answer.notify_all();
      const unsigned asked = s_->asked;
      const bool finishing = s_->finishing;
      const long long last_byte_ms = s_->last_byte_ms;
      lock.unlock();

      play();
      if (!raw_.empty() && platform::monotonic_ms() - last_byte_ms >= RAW_PAUSE_MS) end_raw_job();
      publish();
      if (!s_->holding) send_unsent();
      platform::PortTrouble trouble = platform::PortTrouble::None;
      const long long check_began_ms = platform::monotonic_ms();
      const bool paper_just_known = !paper_known_;
      if (asked != answered_) trouble = check();
      if (finishing) {
        finish();
        return;
      }

      lock.lock();
      if (asked == answered_) continue;
      answered_ = asked;
      s_->answered = asked;
      s_->ready_trouble = trouble;
      ++s_->answers;
      s_->answer_began_ms = check_began_ms;
      s_->answer.notify_all();
      // The byte waiting for that answer is not held up by the question of the paper: it only
      // matters for the sheet still to be drawn, which waits for it here. (Before the first
      // sheet it was asked with the question.)
      if (trouble == platform::PortTrouble::None && !s_->address.raw && !paper_just_known) {
        lock.unlock();
        ask_paper();
        lock.lock();
      }
    }
  }

 private:
  void wait_for_work(std::unique_lock<std::mutex>& lock) {
    auto due = [this] { return s_->incoming_count > 0 || s_->asked != answered_ || s_->finishing; };
    if (raw_.empty()) {
      s_->work.wait(lock, due);
      return;
    }
    long long left = s_->last_byte_ms + RAW_PAUSE_MS - platform::monotonic_ms();
    if (left > 0) s_->work.wait_for(lock, std::chrono::milliseconds(left), due);
  }

  // The sheets the head has left are finished: each becomes a job.
  void play() {
    if (s_->address.raw) {
      for (std::uint8_t byte : bytes_) {
        raw_.push_back(static_cast<char>(byte));
        if (byte == FORM_FEED) end_raw_job();
      }
      return;
    }
    for (std::uint8_t byte : bytes_) {
      model_.feed(byte);
      ++sheet_bytes_;
      if (model_.head().sheet == next_sheet_) continue;
      // The byte that moved the paper on to the next sheet was the last of its sheet.
      sheet_bytes_ = 0;
      while (next_sheet_ < model_.head().sheet) draw_sheet(next_sheet_++);
    }
  }

  void draw_sheet(int index) {
    const paper::Sheet* sheet = &model_.sheet(index);
    Job job;
    job.media = media_;
    std::string error;
    std::vector<paper::SheetFit> fits;
    if (paper::sheets_pdf({&sheet, 1}, layout_, job.document, error, &fits)) {
      for (const paper::SheetFit& fit : fits) fit_report_.add(fit);
      drawn_.push_back(std::move(job));
    } else {
      failures_.push_back("a sheet could not be drawn: " + error);  // said at the end
    }
  }

  void end_raw_job() {
    drawn_.push_back({std::move(raw_), {}});
    raw_.clear();
  }

  // The jobs just made join the unsent ones, and the bytes they were made of leave the unplayed
  // ones (which end with the sheet or raw job being gathered), in one step: the end, should it
  // stop waiting, finds every byte in exactly one of the two.
  void publish() {
    // A long session's memory stays flat: what drawing the sheets took for a moment goes back.
    if (!drawn_.empty() && !s_->address.raw) platform::give_back_free_memory();
    std::lock_guard lock(s_->mutex);
    for (Job& job : drawn_) s_->unsent.push_back(std::move(job));
    drawn_.clear();
    for (std::string& failure : failures_) s_->kept.push_back(std::move(failure));
    failures_.clear();
    const std::size_t gathering = s_->address.raw ? raw_.size() : sheet_bytes_;
    s_->unplayed.erase(0, s_->unplayed.size() - std::min(gathering, s_->unplayed.size()));
    model_.forget_finished_sheets();
  }

  // Sends from the oldest; the first the queue does not take holds all behind it.
  void send_unsent() {
    for (;;) {
      const Job* job = nullptr;
      {
        std::lock_guard lock(s_->mutex);
        if (s_->abandoned) return;
        if (s_->unsent.empty()) {
          s_->holding = false;
          return;
        }
        job = &s_->unsent.front();  // stays put: the others only ever join at the back
      }
      s_->sending = true;
      const platform::PortTrouble trouble =
          send_queue_job(s_->address, job->document, s_->title.c_str(), job->media);
      s_->sending = false;
      std::lock_guard lock(s_->mutex);
      if (s_->abandoned) return;
      if (trouble != platform::PortTrouble::None) {
        s_->held_because = trouble;
        s_->holding = true;
        return;
      }
      s_->unsent.pop_front();
    }
  }

  // Held sheets go first; then the queue must be there and taking jobs, and the offset must
  // keep the typing on its paper (asked of the queue before the first sheet's first byte).
  platform::PortTrouble check() {
    if (s_->holding) send_unsent();
    if (s_->holding) return s_->held_because.load();
    const platform::PortTrouble trouble = ask_queue_ready(*s_);
    if (trouble != platform::PortTrouble::None || s_->address.raw) return trouble;
    if (!paper_known_) ask_paper();
    return off_paper_.empty() ? trouble : platform::PortTrouble::UnusableTarget;
  }

  // The queue's paper and printable area, else the target's or the locale's paper from its
  // corner: a sheet about to begin is drawn on the paper the queue has now.
  void ask_paper() {
    paper::PageLayout layout;
    std::string off_paper;
    read_queue_paper(s_->address, layout, media_, off_paper);
    paper_known_ = true;
    layout_ = layout;
    std::lock_guard lock(s_->mutex);
    s_->layout = layout;
    // The refusal is said at the end, once for each reason.
    if (!off_paper.empty() && off_paper != off_paper_)
      s_->kept.push_back("nothing is printed: " + off_paper);
    off_paper_ = std::move(off_paper);
  }

  void finish() {
    if (!s_->address.raw && model_.sheet(next_sheet_).inked) draw_sheet(next_sheet_++);
    if (!raw_.empty()) end_raw_job();
    sheet_bytes_ = 0;
    publish();
    if (!s_->holding) send_unsent();
    std::lock_guard lock(s_->mutex);
    if (s_->abandoned) return;
    for (std::string& line : fit_report_.said()) s_->kept.push_back(std::move(line));
    keep_unsent(*s_);
    s_->unsent.clear();
    s_->finished = true;
    s_->answer.notify_all();
  }

  std::shared_ptr<QueueShared> s_;
  std::vector<std::uint8_t> bytes_;    // the bytes taken from the key loop's buffer
  paper::PaperModel model_;            // the page printer's paper
  paper::PageLayout layout_;           // where the sheets go on its pages
  JobMedia media_;                     // and the paper they go with
  bool paper_known_ = false;           // the queue was asked for its paper
  std::string off_paper_;              // why the offset puts the typing off that paper
  paper::FitReport fit_report_;        // how the sheets were fitted to it
  int next_sheet_ = 0;                 // the sheet being printed
  std::size_t sheet_bytes_ = 0;        // the bytes of the sheet being printed
  std::string raw_;                    // the raw job being gathered
  std::vector<Job> drawn_;             // jobs made since the last publish()
  std::vector<std::string> failures_;  // sheets that could not be drawn, since then
  unsigned answered_ = 0;
};

}  // namespace

QueuePort::QueuePort(const char* target, const char* port_name)
    : shared_(std::make_shared<QueueShared>()) {
  shared_->valid = parse_queue_address(target, shared_->address, &shared_->unusable);
  shared_->layout = first_layout(shared_->address);
  shared_->port_name = port_name;
  shared_->title = std::string("RIBBONET.EXE ") + port_name;
  if (!shared_->valid) return;
  if (shared_->address.local) shared_->queue_name = shared_->address.queue;
  // Without its worker the queue takes nothing: every byte is refused.
  if (!platform::start_quiet_thread(shared_->worker,
                                    [shared = shared_] { QueueWorker(shared).run(); })) {
    shared_->valid = false;
    shared_->unusable = "the port's worker thread could not be started";
  }
}

QueuePort::~QueuePort() {
  finish_sheets();
}

platform::PortTrouble QueuePort::check_now() {
  if (!shared_->valid) return platform::PortTrouble::UnusableTarget;
  const platform::PortTrouble trouble = ask_queue_ready(*shared_);
  if (trouble != platform::PortTrouble::None || shared_->address.raw) return trouble;
  // An offset off the queue's paper: refused, and why is said at the end.
  paper::PageLayout layout;
  JobMedia media;
  std::string off_paper;
  read_queue_paper(shared_->address, layout, media, off_paper);
  if (off_paper.empty()) return trouble;
  std::lock_guard lock(shared_->mutex);
  shared_->kept.push_back("nothing can be printed: " + off_paper);
  return platform::PortTrouble::UnusableTarget;
}

bool QueuePort::queue_name(char* name, int size) const {
  std::lock_guard lock(shared_->mutex);
  const std::string& known = shared_->queue_name;
  if (known.empty() || size < 1 || known.size() + 1 > static_cast<std::size_t>(size)) return false;
  known.copy(name, known.size());
  name[known.size()] = 0;
  return true;
}

bool QueuePort::local_server(char* name, int size) const {
  if (!shared_->valid || !shared_->address.local) return false;
  const std::string server = local_server_address();
  if (size < 1 || server.size() + 1 > static_cast<std::size_t>(size)) return false;
  server.copy(name, server.size());
  name[server.size()] = 0;
  return true;
}

platform::PortTrouble QueuePort::ask_ready() {
  // Typing never waits for a job being sent: the queue was there and taking jobs as it began,
  // and should the job fail after all, its sheet is held and the next byte refused.
  if (shared_->sending && !shared_->holding) return platform::PortTrouble::None;
  std::unique_lock lock(shared_->mutex);
  const unsigned question = ++shared_->asked;
  const unsigned answers_before = shared_->answers;
  const long long asked_ms = platform::monotonic_ms();
  shared_->work.notify_one();
  // A server slower than the wait still gets its say: the answer to a question put a little
  // before this one stands for it.
  bool answered = shared_->answer.wait_for(lock, std::chrono::milliseconds(QUEUE_ASK_WAIT_MS), [&] {
    return shared_->answered == question ||
           (shared_->answers != answers_before &&
            shared_->answer_began_ms >= asked_ms - QUEUE_ANSWER_KEPT_MS);
  });
  return answered ? shared_->ready_trouble : platform::PortTrouble::NoAnswer;
}

bool QueuePort::hand_over(std::uint8_t byte, long long now_ms) {
  std::unique_lock lock(shared_->mutex);
  if (!shared_->answer.wait_for(lock, std::chrono::milliseconds(FULL_WAIT_MS),
                                [&] { return shared_->incoming_count < INCOMING_SIZE; }))
    return false;
  shared_->incoming[shared_->incoming_count++] = byte;
  shared_->last_byte_ms = now_ms;
  shared_->work.notify_one();
  return true;
}

// A form feed ends a sheet and a raw job; the 66th line feed ends a sheet.
bool QueuePort::ends_job(std::uint8_t byte) {
  if (byte == FORM_FEED) {
    lines_ = 0;
    return true;
  }
  if (byte != LINE_FEED || shared_->address.raw) return false;
  if (++lines_ < paper::SHEET_LINES) return false;
  lines_ = 0;
  return true;
}

platform::PortAnswer QueuePort::offer(std::uint8_t byte) {
  using platform::PortTrouble;
  if (!shared_->valid) trouble_ = PortTrouble::UnusableTarget;
  if (!shared_->valid || finished_) return platform::PortAnswer::Refused;
  const long long now = platform::monotonic_ms();
  const bool paused =
      shared_->address.raw && last_byte_ms_ >= 0 && now - last_byte_ms_ >= RAW_PAUSE_MS;
  if (!open_ || paused || shared_->holding) {
    trouble_ = ask_ready();
    open_ = trouble_ == PortTrouble::None;
    if (!open_) return platform::PortAnswer::Refused;
  }
  if (!hand_over(byte, now)) {
    open_ = false;
    trouble_ = PortTrouble::NoAnswer;
    return platform::PortAnswer::Refused;
  }
  trouble_ = PortTrouble::None;
  last_byte_ms_ = now;
  if (ends_job(byte)) open_ = false;
  return platform::PortAnswer::Accepted;
}

// The end waits QUEUE_END_WAIT_MS for the jobs on their way, saying so on stderr once the wait
// is felt; a program asked to end by a signal waits QUEUE_SIGNAL_END_WAIT_MS from then at most,
// a signal that comes during the wait included. True when the worker finished.
bool QueuePort::wait_for_worker(std::unique_lock<std::mutex>& lock) {
  const long long start = platform::monotonic_ms();
  long long deadline = start + QUEUE_END_WAIT_MS;
  bool said = false;
  for (;;) {
    const long long now = platform::monotonic_ms();
    if (*end_request_ != 0)
      deadline =
          std::min(deadline, std::max(start, now - QUEUE_SLICE_MS) + QUEUE_SIGNAL_END_WAIT_MS);
    const long long left = deadline - now;
    if (left <= 0) return shared_->finished;
    if (shared_->answer.wait_for(lock, std::chrono::milliseconds(std::min(left, QUEUE_SLICE_MS)),
                                 [&] { return shared_->finished; }))
      return true;
    if (!said && *end_request_ == 0 && platform::monotonic_ms() - start >= QUEUE_SAY_WAIT_MS) {
      said = true;
      std::fprintf(stderr, "%s: %s: waiting for the print server (at most %d seconds)\n",
                   platform::program_name(), shared_->port_name.c_str(), QUEUE_END_WAIT_MS / 1000);
    }
  }
}

// A target that cannot be used says why, once, at the end.
void QueuePort::say_unusable() const {
  if (shared_->unusable.empty()) return;
  std::fprintf(stderr, "%s: %s: no print queue could be used: %s\n", platform::program_name(),
               shared_->port_name.c_str(), shared_->unusable.c_str());
}

void QueuePort::finish_sheets() {
  if (finished_) return;
  finished_ = true;
  if (!shared_->valid) {
    say_unusable();
    return;
  }
  std::unique_lock lock(shared_->mutex);
  bool done = false;
  if (last_byte_ms_ < 0 && shared_->unsent.empty()) {
    // Never handed a byte: nothing to send, and no server to wait for. The worker, perhaps
    // still waiting on a question, touches nothing more; what it found is still said.
    shared_->abandoned = true;
    shared_->work.notify_one();
  } else {
    shared_->finishing = true;
    shared_->work.notify_one();
    done = wait_for_worker(lock);
    if (!done) {
      // A server that will not answer: what is still unsent is kept as files now, and the
      // worker, left to its connection, touches nothing more.
      shared_->abandoned = true;
      keep_unsent(*shared_);
      keep_unplayed(*shared_);
    }
  }
  std::vector<std::string> kept = std::move(shared_->kept);
  lock.unlock();
  if (done)
    shared_->worker.join();
  else
    shared_->worker.detach();
  for (const std::string& line : kept)
    std::fprintf(stderr, "%s: %s: %s\n", platform::program_name(), shared_->port_name.c_str(),
                 line.c_str());
}

}  // namespace queue
