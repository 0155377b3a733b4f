#pragma once

namespace host::Heap {

/// Gives the pages that freed memory leaves unused back to the system, in every thread's
/// heap (blocks of 256 KB and more are mapped on their own and go back when freed, see
/// main(); the rest stays in the heap for reuse until this). Costs about a millisecond: for
/// after a burst of freeing, such as a scene change.
void GiveBackFreePages();

}  // namespace host::Heap
