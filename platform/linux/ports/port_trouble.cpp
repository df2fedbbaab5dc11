// The words for each reason a port cannot print.
#include "platform/linux/ports/port_trouble.h"

namespace platform {

// Every answer is a string literal, so the pointer stays valid for the whole run and is not the
// caller's to free. The switch has no default label, which lets a compiler warn when a trouble is
// added to the enum without words here.
const char* trouble_text(PortTrouble trouble) {
  switch (trouble) {
    case PortTrouble::None:
      return "ready";
    case PortTrouble::UnusableTarget:
      return "the target cannot be used as written";
    case PortTrouble::NoSuchDevice:
      return "no such device or folder";
    case PortTrouble::PermissionDenied:
      return "permission denied";
    case PortTrouble::OutOfPaper:
      return "out of paper";
    // Covers a serial line without data set ready, and a parallel printer that is not selected;
    // paper out is tested before that and wins.
    case PortTrouble::OffLine:
      return "printer off line";
    case PortTrouble::PrinterError:
      return "printer reports an error";
    case PortTrouble::Busy:
      return "printer busy";
    case PortTrouble::NameNotFound:
      return "name not found";
    case PortTrouble::HostUnreachable:
      return "host unreachable";
    case PortTrouble::NoAnswer:
      return "no answer";
    case PortTrouble::PrinterClosed:
      return "printer closed the connection";
    // The probe gives this when opening a FIFO for writing fails with ENXIO.
    case PortTrouble::NoReader:
      return "nothing reads the FIFO";
    case PortTrouble::NoSuchQueue:
      return "no such queue";
    case PortTrouble::PasswordAsked:
      return "server asks for a password";
    case PortTrouble::TlsFailed:
      return "TLS failed";
    case PortTrouble::QueueStopped:
      return "queue stopped";
    case PortTrouble::QueueRejects:
      return "queue rejects jobs";
    case PortTrouble::ModuleMissing:
      return "queue module not installed";
    case PortTrouble::ModuleDamaged:
      return "queue module damaged";
    case PortTrouble::ModuleUntrusted:
      return "queue module not trusted";
    case PortTrouble::ModuleMismatch:
      return "queue module of another build";
    case PortTrouble::ServerSilent:
      return "the print server does not answer";
    case PortTrouble::NoServer:
      return "no print server is running";
  }
  // Reached only by a value that is none of the enumerators, such as a cast number.
  return "unknown trouble";
}

}  // namespace platform
