// Where things stand on the typing screen: its rows, and the fields of its status line. The
// dialogs below the ruler and the messages use the same rows.
#pragma once

namespace ribbonet {

inline constexpr int SEPARATOR_ROW = 2;    // the line under the title
inline constexpr int HISTORY_TOP_ROW = 3;  // the oldest of the twelve printed lines
inline constexpr int TYPING_ROW = 15;      // the line being typed
inline constexpr int RULER_ROW = 17;       // ticks, tab stops and the margin brackets
inline constexpr int STATUS_ROW = 18;      // column, mode, spaces remaining, insert indicator
inline constexpr int NOTICE_ROW = 20;      // the notice at start, and the messages of typing
inline constexpr int LAST_ROW = 24;        // the bottom row, where the PRINT TO: message goes
inline constexpr int ROW_CELLS = 80;       // the cells of every row
inline constexpr int LAST_COLUMN = ROW_CELLS - 1;  // the right edge of every row
inline constexpr int COLUMN_FIGURE = 8;            // the two digits after "Column:"
inline constexpr int MODE_LABEL = 23;              // "Line" or "Character" after "Mode:"
inline constexpr int SPACES_FIGURE = 58;           // the two digits after "Spaces Remaining:"
inline constexpr int INSERT_INDICATOR = 71;        // "Inserting" while insert mode is on

}  // namespace ribbonet
