// The text pages in page order.
#include "instructions/page_texts.h"

namespace ribbonet {

const InstructionPage* const instruction_pages[LAST_PAGE] = {
    &page_1, &page_2, &page_3, &page_4,  &page_5,  &page_6,
    &page_7, &page_8, &page_9, &page_10, &page_11, &page_12,
};

}  // namespace ribbonet
