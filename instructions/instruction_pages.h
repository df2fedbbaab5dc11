// The manual's screens: the contents page, the text pages with their header and key bars,
// and the viewer's own help screen.
#pragma once

#include "console/screen_items.h"
#include "instructions/page_texts.h"

namespace ribbonet {

extern const ScreenItem page_header_item;
extern const ScreenItemTable contents_items;
extern const ScreenItemTable page_key_bar;
extern const ScreenItemTable last_page_key_bar;
extern const ScreenItemTable instructions_help_items;

// Paints the page named by state.dialogs.current_page (0..LAST_PAGE) on a cleared screen.
void draw_instruction_page();

}  // namespace ribbonet
