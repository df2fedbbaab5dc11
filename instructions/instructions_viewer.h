// F2: the instructions, page by page.
#pragma once

void open_instructions();
