// The PRINT TO: field: a port name typed, matched against the port table, and applied.
#include "settings/port_entry.h"

#include <optional>

#include "base/program_state.h"
#include "console/console_services.h"
#include "console/message_line.h"
#include "console/screen_items.h"
#include "console/screen_layout.h"
#include "platform/scan_codes.h"

namespace ribbonet {

const PortEntry port_table[PORT_TABLE_ROWS] = {
    {0, "LPT1 "}, {1, "LPT2 "}, {2, "LPT3 "}, {3, "COM1 "}, {4, "COM2 "}, {5, "PRN  "},
    {0, "LPT1:"}, {1, "LPT2:"}, {2, "LPT3:"}, {3, "COM1:"}, {4, "COM2:"},
};

namespace {

// The port code whose name equals the first five characters of the entry, or -1.
int match_port_name(const char* entry) {
  for (const PortEntry& row : port_table) {
    int same = 0;
    while (same < PORT_NAME_LENGTH && row.name[same] == entry[same]) ++same;
    if (same == PORT_NAME_LENGTH) return row.port_code;
  }
  return -1;
}

constexpr int ENTRY_CELLS = 6;  // five can be typed; the sixth stays blank

struct PortEntryField {
  char cells[ENTRY_CELLS + 1] = {' ', ' ', ' ', ' ', ' ', ' ', 0};
  int count = 0;
  // The current port's name still stands in the field: ENTER keeps that port.
  bool keep_current = true;
  bool rejected = false;  // an ENTER found no port: the rejected text stays on the screen
  int result = -1;        // the port code once one is chosen
};

// The character as it goes into the field, or 0 when it is refused.
char accepted_character(std::uint8_t key, int count) {
  char c = static_cast<char>(key);
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == ' ') return count > 0 ? c : 0;  // the name cannot start with a blank
  if ((c >= 'A' && c <= 'Z') || (c >= '1' && c <= '3') || c == ':') return c;
  return 0;
}

void refuse_key(PortEntryField& field) {
  beep();
  if (field.count == 0) field.keep_current = true;
}

void erase_last(PortEntryField& field) {
  if (field.count == 0) return;
  --field.count;
  field.cells[field.count] = ' ';
}

void empty_entry(PortEntryField& field) {
  for (int i = 0; i < ENTRY_CELLS; ++i) field.cells[i] = ' ';
  field.count = 0;
}

void match_entry(PortEntryField& field) {
  int code = match_port_name(field.cells);
  if (code >= 0) {
    field.result = code;
    return;
  }
  show_message(MessageId::IncorrectPrintTo, false, LAST_ROW);
  empty_entry(field);
  field.rejected = true;
}

void type_character(PortEntryField& field, std::uint8_t key) {
  if (field.count == PORT_NAME_LENGTH) {
    beep();
    return;
  }
  char c = accepted_character(key, field.count);
  if (c == 0) {
    refuse_key(field);
    return;
  }
  field.cells[field.count] = c;
  ++field.count;
}

// What a key means in the field: F10 confirms as ENTER does.
enum class EntryKey { Confirm, Erase, Escape, Back, Character, Refused };

EntryKey classify_entry_key(Keystroke key) {
  if (key.scan != 0) {
    switch (key.scan) {
      case scan::F10:
        return EntryKey::Confirm;
      case scan::SHIFT_TAB:
        return EntryKey::Back;
      default:
        return EntryKey::Refused;
    }
  }
  switch (key.ascii) {
    case ascii::BACKSPACE:
      return EntryKey::Erase;
    case ascii::ESC:
      return EntryKey::Escape;
    case ascii::ENTER:
      return EntryKey::Confirm;
    default:
      return EntryKey::Character;
  }
}

// How the key ends the entry, or nothing while it goes on reading keys.
std::optional<PortEntryEnd> handle_entry_key(PortEntryField& field, EntryKey meaning,
                                             std::uint8_t character) {
  switch (meaning) {
    case EntryKey::Back:
      return PortEntryEnd::Back;
    case EntryKey::Refused:
      refuse_key(field);
      break;
    case EntryKey::Erase:
      erase_last(field);
      break;
    case EntryKey::Escape:
      return PortEntryEnd::Escaped;
    case EntryKey::Confirm:
      match_entry(field);
      break;
    case EntryKey::Character:
      type_character(field, character);
      break;
  }
  return std::nullopt;
}

}  // namespace

PortEntryEnd port_entry() {
  PortEntryField field;
  while (field.result < 0) {
    set_cursor(PORT_ENTRY_ROW, PORT_ENTRY_COLUMN + field.count);
    Keystroke key = read_key();
    EntryKey meaning = classify_entry_key(key);
    if (field.keep_current && meaning == EntryKey::Confirm) {
      field.result = settings_block.port_code - '0';
      break;
    }
    field.keep_current = false;
    field.rejected = false;
    if (std::optional<PortEntryEnd> ended = handle_entry_key(field, meaning, key.ascii))
      return *ended;
    if (!field.keep_current && !field.rejected && field.result < 0) {
      put_text(NORMAL, PORT_ENTRY_ROW, PORT_ENTRY_COLUMN, field.cells);
      set_cursor(PORT_ENTRY_ROW, PORT_ENTRY_COLUMN + field.count);
    }
  }
  settings_block.port_code = static_cast<char>('0' + field.result);
  apply_port_code(field.result);
  return PortEntryEnd::Accepted;
}

}  // namespace ribbonet
