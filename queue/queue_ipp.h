// Talking IPP to a queue's server: is the queue there and taking jobs, and sending it one job.
#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>
#include <string_view>

#include "paper/page_layout.h"
#include "platform/linux/ports/port_trouble.h"
#include "queue/queue_address.h"
#include "queue/queue_media.h"

namespace queue {

// How long connecting and each answer may take before the server counts as not there.
inline constexpr int QUEUE_CONNECT_MS = 2000;
inline constexpr double QUEUE_ANSWER_SECONDS = 3.0;

// None when the queue is there, not stopped and accepting jobs; else why not. A server that
// asks for a password is never given one: no one is asked for it, the answer is PasswordAsked.
// A local queue's name is put in `name` when given, the default destination's as the server
// names it, once the server has been reached.
platform::PortTrouble queue_ready(const QueueAddress& address, std::string* name = nullptr);

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
struct IppDelete {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;
using Message = std::unique_ptr<ipp_t, IppDelete>;

// A connection to a queue's server, the printer's URI and the path to post to.
struct Queue {
  Connection http;
  std::string uri;
  std::string resource;
  std::string name;  // a local queue's name
};

// Where the print library looks for the local print server with nothing else to go by: its
// socket's path, or host:port. Reads the library's configuration files on the thread that asks.
std::string local_server_address();
// Connects to the queue's server (a local queue's default destination asked for its name).
platform::PortTrouble connect_queue(const QueueAddress& address, Queue& queue);
// A request about the queue, from the user running the program.
Message new_request(ipp_op_t operation, const Queue& queue);
bool answered_ok(const Message& response);

// Asks queue_ready first (a stopped queue would take the job and only keep it), then sends the
// document as one job: a PDF page with its paper (`media`), or the bytes as they are for a raw
// queue. None once the server has taken the job; else why it did not.
platform::PortTrouble send_queue_job(const QueueAddress& address, std::string_view document,
                                     const char* title, const JobMedia& media);

}  // namespace queue
