// The IPP conversation with a queue's server, one connection per question.
#include "queue/queue_ipp.h"

#include <cups/cups.h>

#include <memory>
#include <string>

#include "platform/clock.h"

namespace queue {

namespace {

using platform::PortTrouble;

constexpr const char* PDF_FORMAT = "application/pdf";
constexpr const char* RAW_FORMAT = "application/vnd.cups-raw";

// A server that does not answer in time is given up on, never waited for.
int give_up(http_t*, void*) {
  return 0;
}

// The print library would ask for a password on the terminal, reading the keys itself, and send
// what it read to the server. No one is asked: the request is refused as the server refuses it.
// Its ways that ask no one (a local certificate, Kerberos, the user's client.conf) still work.
const char* never_ask(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

// The print library keeps its password callback per thread: set on each thread that asks.
void ask_no_one_for_passwords() {
  cupsSetPasswordCB2(never_ask, nullptr);
}

// Why a connection to `host` could not be made, from what the attempt left behind: the print
// library says when the encrypted connection failed, and otherwise only that the host is
// "down"; one that failed before the wait was over refused or has no route, one that used all
// of it never answered.
PortTrouble connect_trouble(const std::string& host, int port, bool encrypted, long long took_ms) {
  if (encrypted && cupsLastError() == IPP_STATUS_ERROR_CUPS_PKI) return PortTrouble::TlsFailed;
  const std::string service = std::to_string(port);
  http_addrlist_t* found = httpAddrGetList(host.c_str(), AF_UNSPEC, service.c_str());
  if (found == nullptr) return PortTrouble::NameNotFound;
  httpAddrFreeList(found);
  return took_ms < QUEUE_CONNECT_MS - QUEUE_CONNECT_MS / 10 ? PortTrouble::HostUnreachable
                                                            : PortTrouble::NoAnswer;
}

// Why a request got no good answer: the IPP status, else the HTTP one.
PortTrouble answer_trouble(http_t* http) {
  switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND:
      return PortTrouble::NoSuchQueue;
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return PortTrouble::PasswordAsked;
    case IPP_STATUS_ERROR_FORBIDDEN:
      return PortTrouble::PermissionDenied;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      return PortTrouble::QueueRejects;
    case IPP_STATUS_ERROR_CUPS_PKI:
      return PortTrouble::TlsFailed;
    default:
      break;
  }
  switch (httpGetStatus(http)) {
    case HTTP_STATUS_NOT_FOUND:
      return PortTrouble::NoSuchQueue;
    case HTTP_STATUS_UNAUTHORIZED:
    case HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED:
      return PortTrouble::PasswordAsked;
    case HTTP_STATUS_FORBIDDEN:
      return PortTrouble::PermissionDenied;
    default:
      return PortTrouble::NoAnswer;
  }
}

}  // namespace

std::string local_server_address() {
  const std::string server = cupsServer();
  if (server.empty() || server[0] == '/') return server;
  return server + ":" + std::to_string(ippPort());
}

PortTrouble connect_queue(const QueueAddress& address, Queue& queue) {
  ask_no_one_for_passwords();
  const std::string host = address.local ? cupsServer() : address.host;
  const int port = address.local ? ippPort() : address.port;
  http_encryption_t encryption = address.local       ? cupsEncryption()
                                 : address.encrypted ? HTTP_ENCRYPTION_ALWAYS
                                                     : HTTP_ENCRYPTION_IF_REQUESTED;
  const long long start = platform::monotonic_ms();
  queue.http.reset(httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, encryption, 1,
                                QUEUE_CONNECT_MS, nullptr));
  if (!queue.http)
    return connect_trouble(host, port, encryption == HTTP_ENCRYPTION_ALWAYS,
                           platform::monotonic_ms() - start);
  httpSetTimeout(queue.http.get(), QUEUE_ANSWER_SECONDS, give_up, nullptr);
  char uri[HTTP_MAX_URI];
  if (address.local) {
    std::string name = address.queue;
    if (name.empty()) {
      // The server's default destination, asked afresh each time: it may change. No answer
      // in time is a silent server (the print library then says there is no default too);
      // any other answer without one, a server that has none.
      const long long asked_ms = platform::monotonic_ms();
      cups_dest_t* dest = cupsGetNamedDest(queue.http.get(), nullptr, nullptr);
      if (dest == nullptr) {
        if (platform::monotonic_ms() - asked_ms >= QUEUE_ANSWER_SECONDS * 1000 * 9 / 10)
          return PortTrouble::NoAnswer;
        PortTrouble trouble = answer_trouble(queue.http.get());
        return trouble == PortTrouble::NoAnswer ? PortTrouble::NoSuchQueue : trouble;
      }
      name = dest->name;
      cupsFreeDests(1, dest);
    }
    queue.resource = "/printers/" + name;
    queue.name = name;
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", port,
                     "/printers/%s", name.c_str());
  } else {
    queue.resource = address.resource;
    httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, address.encrypted ? "ipps" : "ipp",
                    nullptr, address.host.c_str(), address.port, address.resource.c_str());
  }
  queue.uri = uri;
  return PortTrouble::None;
}

Message new_request(ipp_op_t operation, const Queue& queue) {
  Message request(ippNewRequest(operation));
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               queue.uri.c_str());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

bool answered_ok(const Message& response) {
  return response && ippGetStatusCode(response.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

namespace {

PortTrouble ready(const Queue& queue) {
  Message request = new_request(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
  static const char* const wanted[] = {"printer-state", "printer-is-accepting-jobs"};
  ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                nullptr, wanted);
  Message response(cupsDoRequest(queue.http.get(), request.release(), queue.resource.c_str()));
  if (!answered_ok(response)) return answer_trouble(queue.http.get());
  ipp_attribute_t* state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
  ipp_attribute_t* accepting =
      ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  if (state != nullptr && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED)
    return PortTrouble::QueueStopped;
  if (accepting != nullptr && ippGetBoolean(accepting, 0) == 0) return PortTrouble::QueueRejects;
  return PortTrouble::None;
}

}  // namespace

PortTrouble queue_ready(const QueueAddress& address, std::string* name) {
  Queue queue;
  PortTrouble trouble = connect_queue(address, queue);
  if (name != nullptr && !queue.name.empty()) *name = queue.name;
  return trouble != PortTrouble::None ? trouble : ready(queue);
}

PortTrouble send_queue_job(const QueueAddress& address, std::string_view document,
                           const char* title, const JobMedia& media) {
  Queue queue;
  PortTrouble trouble = connect_queue(address, queue);
  if (trouble == PortTrouble::None) trouble = ready(queue);
  if (trouble != PortTrouble::None) return trouble;
  Message request = new_request(IPP_OP_PRINT_JOB, queue);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
               address.raw ? RAW_FORMAT : PDF_FORMAT);
  // Actual size: a preprinted form lines up only when the page is not scaled to fit.
  if (!address.raw)
    ippAddString(request.get(), IPP_TAG_JOB, IPP_TAG_KEYWORD, "print-scaling", nullptr, "none");
  // The paper the sheet was drawn for goes with it, so the printer takes that paper.
  if (!address.raw) add_job_media(request.get(), media);
  // The length is the whole body's: the request and the document after it.
  http_status_t status = cupsSendRequest(queue.http.get(), request.get(), queue.resource.c_str(),
                                         ippLength(request.get()) + document.size());
  if (status == HTTP_STATUS_CONTINUE)
    status = cupsWriteRequestData(queue.http.get(), document.data(), document.size());
  // The last of the document may still sit in the connection's buffer.
  if (status != HTTP_STATUS_CONTINUE || httpFlushWrite(queue.http.get()) < 0)
    return answer_trouble(queue.http.get());
  Message response(cupsGetResponse(queue.http.get(), queue.resource.c_str()));
  return answered_ok(response) ? PortTrouble::None : answer_trouble(queue.http.get());
}

}  // namespace queue
