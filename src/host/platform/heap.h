#pragma once

#include <string>

namespace host::Heap {

/// Gives the pages that freed memory leaves unused back to the system, in every thread's
/// heap (blocks of 256 KB and more are mapped on their own and go back when freed, see
/// main(); the rest stays in the heap for reuse until this). Costs about a millisecond: for
/// after a burst of freeing, such as a scene change.
void GiveBackFreePages();

/// Where the process's resident memory lies now, in megabytes, for reports: "libraries 15.4,
/// window 7.9, program 2.5, heap 21.0 (in use 14.2, free 3.1), other 0.4". The window is
/// memory shared with the display (the window's surface); the heap counts every anonymous
/// mapping, the blocks mapped on their own included. Empty where the system does not say.
std::string ResidentReport();

}  // namespace host::Heap
