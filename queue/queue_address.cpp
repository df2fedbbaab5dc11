// Reading a queue port's target: ipp://HOST[:PORT]/PATH, ipps://..., cups:QUEUE, each with an
// optional ?raw.
#include "queue/queue_address.h"

#include <cups/cups.h>

#include <string_view>

namespace queue {

namespace {
constexpr std::string_view LOCAL_PREFIX = "cups:";
constexpr std::string_view RAW_SUFFIX = "?raw";
constexpr int IPP_DEFAULT_PORT = 631;
}  // namespace

bool parse_queue_address(const char* text, QueueAddress& address) {
  address = QueueAddress{};
  std::string_view target = text;
  if (target.ends_with(RAW_SUFFIX)) {
    address.raw = true;
    target.remove_suffix(RAW_SUFFIX.size());
  }
  if (target.starts_with(LOCAL_PREFIX)) {
    target.remove_prefix(LOCAL_PREFIX.size());
    // A queue's name is printable, without blanks, slashes, '#' or '?'.
    for (char c : target)
      if (c <= ' ' || c == 127 || c == '/' || c == '#' || c == '?') return false;
    address.local = true;
    address.queue = target;
    return true;
  }
  const std::string uri(target);
  char scheme[16], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user,
                      host, sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
    return false;
  std::string_view kind = scheme;
  if ((kind != "ipp" && kind != "ipps") || host[0] == '\0') return false;
  // The only query a target may carry is ?raw, taken off above.
  if (std::string_view(resource).find('?') != std::string_view::npos) return false;
  address.host = host;
  address.port = port > 0 ? port : IPP_DEFAULT_PORT;
  address.resource = resource[0] != '\0' ? resource : "/";
  address.encrypted = kind == "ipps";
  return true;
}

}  // namespace queue
