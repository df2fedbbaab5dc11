// The one door through which every printed character leaves the program, and the print run
// that owns the user's give-up.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace ribbonet {

// The port the characters go to now, as the machine numbers it.
struct SelectedPort {
  platform::PortKind kind;
  int number;
};
SelectedPort selected_port();

// Where a printed character comes from. Typed characters return to the typing screen after
// printer trouble; the manual goes back to its print screen, and ESC typed while it prints
// halts it.
enum class PrintSource { Typing, Manual };

// What became of a character handed to print_char: it went out and printing goes on, or the
// user gave up printing (now or before: then nothing was sent).
enum class PrintOutcome { Sent, GivenUp };

// Offers the character to the selected port until it is taken or the user gives up.
PrintOutcome print_char(std::uint8_t character, PrintSource from);
// Typing goes to the selected port from now on, in its code page. True when that page differs
// from the one before, with what each byte of the old page becomes in the new one in `recode`.
bool choose_typing_port(std::uint8_t (&recode)[256]);
// The head's count goes back to the start of a paper line, as after a line end or a form feed.
// When the user gave up while part of the line was on the paper, the head still stands on that
// line, and the next character sent first moves the paper on to a fresh one.
void end_paper_line();

// A print run is what one operation prints: a finished line, a key's echo, the manual. Once the
// user gives it up, print_char sends nothing until a run begins again; the page feed and the
// mode switch print within whatever run is under way.
void begin_print_run();
// The run is over however it ended: a give-up in it no longer holds what prints next.
void end_print_run();
// ESC on a printer screen or at the manual's page pause.
void give_up_printing();
bool print_given_up();

}  // namespace ribbonet
