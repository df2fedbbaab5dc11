// F8: the paper to the top of the next page.
#pragma once

namespace ribbonet {

void page_feed();

}  // namespace ribbonet
