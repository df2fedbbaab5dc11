// F1: the help screen of the typing screen.
#pragma once

void show_help_screen();
