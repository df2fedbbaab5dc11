// F8: the paper to the top of the next page.
#pragma once

void page_feed();
