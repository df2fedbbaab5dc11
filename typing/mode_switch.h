// F3: between Line and Character mode without losing the line.
#pragma once

namespace ribbonet {

void change_mode();

}  // namespace ribbonet
