// What the PRINTER NOT READY screen says about a refusal: the port's trouble in words the user
// can act on, naming the device, printer or queue it concerns.
#pragma once

#include "platform/linux/ports/port_target.h"
#include "platform/linux/ports/port_trouble.h"

namespace platform {

// What is known about the port that refused, besides its trouble.
struct RefusalFacts {
  const PortTarget* target;  // where the port's bytes go
  const char* queue_name;    // a print queue's own name, or empty when it is not known
  // LPT1 has no device and the print server's default queue does not stand in for it: the
  // server has none to give, or cannot be asked (None when it was not asked, or took LPT1).
  PortTrouble default_queue_trouble;
};

// The words into `text` (room for `size` bytes), cut short to fit, in plain ASCII: a byte of a
// path or name outside it is shown as '?'. Allocates nothing.
void refusal_words(PortTrouble trouble, const RefusalFacts& facts, char* text, int size);

}  // namespace platform
