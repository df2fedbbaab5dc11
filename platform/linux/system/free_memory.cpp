// The C library's heaps keep freed memory for later; malloc_trim hands back what is free.
#include "platform/linux/system/free_memory.h"

#include <malloc.h>

namespace platform {

void give_back_free_memory() {
  malloc_trim(0);
}

}  // namespace platform
