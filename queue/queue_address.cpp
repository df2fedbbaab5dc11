// Reading a queue port's target: ipp://HOST[:PORT]/PATH, ipps://..., cups:QUEUE, each with
// optional settings after a '?', joined by '&': raw, offset=X,Y, origin=edge, media=NAME,
// pitch=exact and codepage=N.
#include "queue/queue_address.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "paper/page_layout.h"
#include "queue/queue_media.h"

namespace queue {

namespace {
constexpr std::string_view LOCAL_PREFIX = "cups:";
constexpr int IPP_DEFAULT_PORT = 631;

bool refuse(std::string* reason, std::string why) {
  if (reason != nullptr) *reason = std::move(why);
  return false;
}

// The text before the first `mark` and, when there is one, the text after it. Scanned by hand:
// GCC 12, optimising across files, takes find() on a piece of a view for an overlong read.
struct Split {
  std::string_view before, after;
  bool marked = false;
};

Split split_at(std::string_view text, char mark) {
  std::size_t at = 0;
  while (at < text.size() && text[at] != mark) ++at;
  if (at == text.size()) return {text, {}, false};
  return {text.substr(0, at), text.substr(at + 1), true};
}

// offset=X,Y: two lengths with their units.
bool read_offset(std::string_view value, QueueAddress& address, std::string* reason) {
  const Split lengths = split_at(value, ',');
  if (!lengths.marked || !paper::parse_length(lengths.before, address.shift_x) ||
      !paper::parse_length(lengths.after, address.shift_y))
    return refuse(reason, "offset=" + std::string(value) +
                              " is not two lengths X,Y with their units (in, mm or pt), "
                              "as offset=0.5in,1in");
  return true;
}

// codepage=850: the page the port's bytes are drawn through.
bool read_code_page(std::string_view value, QueueAddress& address, std::string* reason) {
  const int number = platform::code_page_number(value.data(), value.data() + value.size());
  char why[256];
  if (number < 0) return refuse(reason, "codepage=" + std::string(value) + " is not a number");
  if (!platform::load_code_page(number, address.code_page, why, sizeof why))
    return refuse(reason, why);
  return true;
}

// The settings after the '?', each one once.
bool read_settings(std::string_view settings, QueueAddress& address, std::string* reason) {
  bool raw = false, offset = false, origin = false, media = false, pitch = false,
       code_page = false;
  while (!settings.empty()) {
    const Split next = split_at(settings, '&');
    settings = next.after;
    const std::string_view setting = next.before;
    const Split named = split_at(setting, '=');
    const std::string_view name = named.before, value = named.after;
    bool* seen = name == "raw"        ? &raw
                 : name == "offset"   ? &offset
                 : name == "origin"   ? &origin
                 : name == "media"    ? &media
                 : name == "pitch"    ? &pitch
                 : name == "codepage" ? &code_page
                                      : nullptr;
    if (seen == nullptr)
      return refuse(reason, "unknown setting " + std::string(setting) +
                                " (raw, offset=X,Y, origin=edge, media=NAME, pitch=exact and "
                                "codepage=N are known)");
    if (*seen) return refuse(reason, std::string(name) + " is given twice");
    *seen = true;
    if (name == "raw" && !named.marked) {
      address.raw = true;
    } else if (name == "offset") {
      if (!read_offset(value, address, reason)) return false;
    } else if (name == "codepage") {
      if (!read_code_page(value, address, reason)) return false;
    } else if (name == "origin" && value == "edge") {
      address.from_edge = true;
    } else if (name == "pitch" && value == "exact") {
      address.exact_pitch = true;
    } else if (name == "media") {
      JobMedia paper;
      if (!media_by_name(value, paper))
        return refuse(reason, "media=" + std::string(value) +
                                  " names no paper (a4, letter, legal, env10, "
                                  "iso_a4_210x297mm, or a size as 4x6in)");
      address.media = value;
    } else {
      return refuse(reason, name == "raw" ? std::string("raw takes no value")
                            : name == "pitch"
                                ? "pitch=" + std::string(value) + " is not pitch=exact"
                                : "origin=" + std::string(value) + " is not origin=edge");
    }
  }
  // From the paper's corner a shift up or left puts the typing off any paper; a paper named
  // here tells at once of a shift past its far edges (a queue's margins only add to those).
  if (address.from_edge && (address.shift_x < 0 || address.shift_y < 0))
    return refuse(reason, std::string("the offset is off the paper: it moves the typing ") +
                              (address.shift_x < 0 ? "left of the paper's left edge"
                                                   : "above the paper's top edge"));
  JobMedia paper;
  if (media_by_name(address.media, paper)) {
    paper::PageLayout layout;
    layout.paper = paper.size;
    layout.shift_x = std::max(0.0, address.shift_x);
    layout.shift_y = std::max(0.0, address.shift_y);
    const std::string off = offset_refusal(layout);
    if (!off.empty()) return refuse(reason, off);
  }
  return true;
}

}  // namespace

std::string offset_refusal(const paper::PageLayout& layout) {
  const std::string why = paper::shift_off_paper(layout);
  if (why.empty()) return why;
  char size[64];
  std::snprintf(size, sizeof size, " (%.0f x %.0f pt)", layout.paper.width, layout.paper.height);
  return "the offset is off the paper" + std::string(size) + ": " + why;
}

bool parse_queue_address(const char* text, QueueAddress& address, std::string* reason) {
  address = QueueAddress{};
  std::string_view target = text;
  const std::size_t question = target.find('?');
  if (question != std::string_view::npos) {
    if (!read_settings(target.substr(question + 1), address, reason)) return false;
    target = target.substr(0, question);
  }
  if (target.starts_with(LOCAL_PREFIX)) {
    target.remove_prefix(LOCAL_PREFIX.size());
    // A queue's name is printable, without blanks, slashes or '#'.
    for (char c : target)
      if (c <= ' ' || c == 127 || c == '/' || c == '#')
        return refuse(reason, "a queue's name has no blanks, slashes or '#'");
    address.local = true;
    address.queue = target;
    return true;
  }
  const std::string uri(target);
  char scheme[16], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user,
                      host, sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
    return refuse(reason, "not a printer's address");
  std::string_view kind = scheme;
  if ((kind != "ipp" && kind != "ipps") || host[0] == '\0')
    return refuse(reason, "not a printer's address");
  address.host = host;
  address.port = port > 0 ? port : IPP_DEFAULT_PORT;
  address.resource = resource[0] != '\0' ? resource : "/";
  address.encrypted = kind == "ipps";
  return true;
}

}  // namespace queue
