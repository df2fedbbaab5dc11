// Centred messages with a beep, and the reading of every key of every screen: the next key
// takes a message and the start notice away.
#pragma once

#include "console/console_services.h"

namespace ribbonet {

enum class MessageId {
  InsertNotValid = 0,
  RightNotGreater = 1,
  RightOver80 = 2,
  LeftNotAboveZero = 3,
  RightMarginLimit = 4,
  CouldNotSave = 5,
  LeftOver79 = 6,
  IncorrectPrintTo = 7,
  InsertMarginLimit = 8,
  Count,  // how many there are; no message
};

const char* message_text(MessageId id);

// The message centred on `row` after a beep; the rest of the row is blanked when asked, else
// left as it was. It stays until the next key.
void show_message(MessageId id, bool blank_rest, int row);

// The next key; the notice and a message on the screen go with it.
Keystroke read_key();

}  // namespace ribbonet
