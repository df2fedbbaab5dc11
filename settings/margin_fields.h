// The two margin fields of the margins dialog and the checks that guard them.
#pragma once

#include <cstdint>

namespace ribbonet {

// Which move out of a field asks for the check.
enum class MarginCheck : std::int16_t { LeftField = 0, RightField = 1, BackToLeft = 2 };

void draw_margin_fields();
void parse_margin_fields();
bool check_margins(MarginCheck kind);
void write_margin_digits();

}  // namespace ribbonet
