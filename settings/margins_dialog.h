// F4: the margins dialog.
#pragma once

void margins_dialog();
