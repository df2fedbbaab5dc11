// The queue ports' module file looked at before it is loaded: a file cut short or not made for
// this machine would take the program down inside the loader, so it is only loaded when it is
// a whole shared object that defines the entry.
#pragma once

#include <string>

#include "platform/linux/ports/port_trouble.h"
#include "platform/linux/ports/queue_link.h"

namespace platform {

// The module's entry from the file at `path`, or nullptr with why not in `reason` (a sentence
// naming the file) and `trouble` (ModuleMissing when there is no such file, ModuleMismatch for
// a module built for another interface number, else ModuleDamaged).
OpenQueuePort load_queue_module(const std::string& path, std::string& reason, PortTrouble& trouble);

// None when the file at `path` is a complete shared object for this machine, its segments
// within the file, defining QUEUE_MODULE_ENTRY as a function and carrying QUEUE_MODULE_INTERFACE
// as its interface number (read from the file: nothing of the module runs); else why not, in
// `reason`.
PortTrouble check_queue_module(const std::string& path, std::string& reason);

}  // namespace platform
