// Large buffers that a library takes with malloc and then writes through from start to end: libjpeg's
// coefficients of a whole progressive frame, which it zeroes before the first scan. Each first touch of a
// 4 KiB page is a page fault, and on a virtual machine the faults of a 64 MiB buffer took as long as the rest
// of the conversion; the kernel backs memory with 2 MiB pages where it is asked to (transparent huge pages in
// their usual "madvise" mode), which takes 512 times fewer faults for the same bytes.
#pragma once

#include <cstddef>

namespace korvel::picture {

// Makes the next allocations of up to bytes in all come from memory the kernel is asked to back with huge
// pages, where the C library and the system allow it; does nothing elsewhere. The memory is the program's own
// heap: it stays the program's after the buffers are freed, for the next picture.
void askHugePagesForNextBuffers(std::size_t bytes);

}  // namespace korvel::picture
