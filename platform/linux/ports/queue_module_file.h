// The queue ports' module file looked at before it is loaded: a file cut short or not made for
// this machine would take the program down inside the loader, so it is only loaded when it is
// a whole shared object that defines the entry. It runs with the rights of whoever prints, so
// it is only loaded when it and its folder belong to the running user or root and nobody else
// may write them; and what is loaded is a sealed copy in memory of what was checked, so a file
// written over meanwhile is never half loaded.
#pragma once

#include <string>

#include "platform/linux/ports/port_trouble.h"
#include "platform/linux/ports/queue_link.h"

namespace platform {

// The module's entry from the file at `path`, or nullptr with why not in `reason` (a sentence
// naming the file) and `trouble` (ModuleMissing when there is no such file, ModuleUntrusted
// for a file or folder that is not to be trusted, ModuleMismatch for a module built for another
// interface number, else ModuleDamaged).
OpenQueuePort load_queue_module(const std::string& path, std::string& reason, PortTrouble& trouble);

// None when the file at `path` may be trusted and is a complete shared object for this machine,
// its segments within the file, defining QUEUE_MODULE_ENTRY as a function and carrying
// QUEUE_MODULE_INTERFACE as its interface number (read from the file: nothing of the module
// runs); else why not, in
// `reason`.
PortTrouble check_queue_module(const std::string& path, std::string& reason);

}  // namespace platform
