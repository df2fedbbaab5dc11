// Why a port cannot print just now, in a few words: kept by each port at a refusal, said on
// stderr at the end, shown by `ribbonette --ports`, and in words of its own on the PRINTER NOT
// READY screen (refusal_words.h).
#pragma once

#include <cstdint>

namespace platform {

enum class PortTrouble : std::uint8_t {
  None,              // ready, or nothing went wrong yet
  UnusableTarget,    // the target cannot be used as written
  NoSuchDevice,      // the device or folder named is not there
  PermissionDenied,  // the device or file may not be opened by this user
  OutOfPaper,        // the printer's status lines say so
  OffLine,           // the printer is switched off line, or off
  PrinterError,      // the printer's status lines report an error
  Busy,              // the printer stayed busy past the wait
  NameNotFound,      // the printer's or server's name does not resolve
  HostUnreachable,   // no route to the host, or it refused the connection
  NoAnswer,          // nothing answered in time
  PrinterClosed,     // the printer closed the connection before taking anything
  NoReader,          // nothing reads the FIFO
  NoSuchQueue,       // the server has no such queue (or no default one)
  PasswordAsked,     // the server asks for a password for this queue
  TlsFailed,         // the encrypted connection could not be made
  QueueStopped,      // the queue is stopped
  QueueRejects,      // the queue rejects jobs
  ModuleMissing,     // the queue ports' module is not installed
  ModuleDamaged,     // the queue ports' module file is damaged or not ours
  ModuleUntrusted,   // the module file or its folder is another user's, or others may write it
  ModuleMismatch,    // the queue ports' module was built for another interface
  ServerSilent,      // the print server took the connection and did not answer in time
  NoServer,          // no print server listens where the client library looks for one
};

// The few words for a trouble ("no such queue"); "ready" for None.
const char* trouble_text(PortTrouble trouble);

}  // namespace platform
