// Talking IPP to a queue's server: is the queue there and taking jobs, and sending it one job.
#pragma once

#include <string>
#include <string_view>

#include "paper/page_layout.h"
#include "platform/linux/ports/port_trouble.h"
#include "queue/queue_address.h"

namespace queue {

// How long connecting and each answer may take before the server counts as not there.
inline constexpr int QUEUE_CONNECT_MS = 2000;
inline constexpr double QUEUE_ANSWER_SECONDS = 3.0;

// None when the queue is there, not stopped and accepting jobs; else why not. A server that
// asks for a password is never given one: no one is asked for it, the answer is PasswordAsked.
// A local queue's name is put in `name` when given, the default destination's as the server
// names it, once the server has been reached.
platform::PortTrouble queue_ready(const QueueAddress& address, std::string* name = nullptr);

// The queue's default paper and the margins its printer cannot print in: the media the driver's
// page size names, else the queue's media default (margins unknown, so none). False when the
// queue does not say or does not answer; `layout` is then left as it was.
bool queue_paper(const QueueAddress& address, paper::PageLayout& layout);

// Asks queue_ready first (a stopped queue would take the job and only keep it), then sends the
// document as one job: a PDF page, or the bytes as they are for a raw queue. None once the
// server has taken the job; else why it did not.
platform::PortTrouble send_queue_job(const QueueAddress& address, std::string_view document,
                                     const char* title);

}  // namespace queue
