// The manual's screens: the contents page, the text pages in order with their header and key
// bars, and the viewer's own help screen.
#pragma once

#include "console/screen_items.h"
#include "instructions/page_texts.h"

namespace ribbonet {

extern const ScreenItem page_header_item;
extern const ScreenItemTable contents_items;
extern const ScreenItemTable page_key_bar;
extern const ScreenItemTable last_page_key_bar;
extern const ScreenItemTable instructions_help_items;

// Page k is instruction_pages[k - 1].
extern const InstructionPage* const instruction_pages[LAST_PAGE];

}  // namespace ribbonet
