// F3: between Line and Character mode without losing the line.
#pragma once

void change_mode();
