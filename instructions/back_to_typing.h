// Leaving a full screen of the manual for the typing screen.
#pragma once

// Redraws the typing screen and gives the cursor the shape typing goes on with.
void back_to_typing_screen();
