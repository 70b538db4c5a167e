/*
 * Asks mimalloc for large OS pages; without HH_MIMALLOC it does nothing.
 */
#include "engine/core/Heap.h"

#ifdef HH_MIMALLOC
#include <mimalloc.h>
#endif

namespace engine {

void PreferLargeHeapPages() {
#ifdef HH_MIMALLOC
  mi_option_set_enabled(mi_option_large_os_pages, true);
#endif
}

}  // namespace engine
