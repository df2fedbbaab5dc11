// Where a queue port's jobs go: an IPP printer or queue, or a queue of the local print server.
#pragma once

#include <string>

#include "platform/code_page.h"
#include "paper/page_layout.h"

namespace queue {

struct QueueAddress {
  bool local = false;    // cups:QUEUE, on the local server (its address from the client's settings)
  std::string queue;     // the local queue's name; empty for the server's default destination
  std::string host;      // ipp:// and ipps://: the server
  int port = 0;          // and its port
  std::string resource;  // and the printer's path on it, "/printers/NAME" say
  bool encrypted = false;  // ipps://: always over TLS
  bool raw = false;        // ?raw: the bytes go unchanged as raw jobs instead of drawn pages
  bool from_edge = false;  // ?origin=edge: the typing starts at the paper's corner
  double shift_x = 0;      // ?offset=X,Y: the typing moved right and down (points)
  double shift_y = 0;
  platform::CodePage code_page = platform::code_page_437();  // ?codepage=N: what the bytes are
  std::string media;         // ?media=NAME: the paper, whatever the queue's default
  bool exact_pitch = false;  // ?pitch=exact: never made smaller to fit the printable area
};

// The refusal of a layout whose offset puts the first column or line off its paper, with the
// reason; empty when the offset does not.
std::string offset_refusal(const paper::PageLayout& layout);

// False when the text is no usable queue address, with the reason in `reason` when given.
bool parse_queue_address(const char* text, QueueAddress& address, std::string* reason = nullptr);

}  // namespace queue
