// The rules that hold between two keys of the typing screen, whatever keys came before.
#pragma once

#include <string>

// The first rule that does not hold now, in words; empty when every rule holds. Read between
// keys of the typing screen only: inside a dialog some of them are open on purpose.
std::string broken_invariant();
