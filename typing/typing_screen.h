// The typing screen: its layout, the ruler, the status line and the cursor column.
#pragma once

#include <cstdint>

#include "console/screen_layout.h"

namespace ribbonet {

// What the ruler shows besides its ticks.
inline constexpr char TAB_STOP_MARK = 'T';
inline constexpr char LEFT_MARGIN_MARK = '[';
inline constexpr char RIGHT_MARGIN_MARK = ']';

void init_typing_screen();
void redraw_typing_screen();
void draw_typing_labels();
void draw_mode_label();
// "Inserting" at the status line's right end while insert mode is on, blanks while it is off.
void draw_insert_indicator();
// The cursor shape typing needs: the block while inserting, else the underline.
void typing_cursor();
// The typing screen back as it was left after another screen, with the cursor typing needs.
void return_to_typing_screen();
void move_to_column(int new_column);
char ruler_mark(int index);

}  // namespace ribbonet
