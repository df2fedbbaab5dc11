// Handing memory the program has freed back to the system, for code that runs for a long
// session and now and then needs a large block for a moment.
#pragma once

namespace platform {

// Returns the free memory of every heap to the system; the heaps stay usable.
void give_back_free_memory();

}  // namespace platform
