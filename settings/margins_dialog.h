// F4: the margins dialog.
#pragma once

namespace ribbonet {

void margins_dialog();

}  // namespace ribbonet
