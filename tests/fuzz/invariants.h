// The rules that hold between two keys of the typing screen, whatever keys came before.
#pragma once

#include <string>

// The first rule that does not hold now, in words; empty when every rule holds. Read between
// keys of the typing screen only: inside a dialog some of them are open on purpose.
std::string broken_invariant();

// The first way the typing screen differs from the state it is drawn from, in words; empty when
// it shows the state. Only for sessions in which no 0 went into the line (a keystroke only the
// scripted machine can make): the screen shows a cell holding 0 as a blank.
std::string broken_screen();
