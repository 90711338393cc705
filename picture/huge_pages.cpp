#include "picture/huge_pages.h"

// Under AddressSanitizer malloc is the sanitizer's, not glibc's: the options below mean nothing to it, and the
// block taken to advise was mapped, poisoned and unpoisoned for nothing, a third of the decode fuzzer's time on
// JPEG headers claiming large pictures.
#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_SANITIZER_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEL_SANITIZER_MALLOC 1
#endif
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace korvel::picture {

#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(KORVEL_SANITIZER_MALLOC)

void askHugePagesForNextBuffers(std::size_t bytes) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    // glibc gives a block this large memory of its own (mmap) that no advice made beforehand can reach; from the
    // heap instead, the blocks come out of the range advised below, which freeing keeps in the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Room for the huge pages' alignment at both ends.
    const std::size_t reserved = bytes + 2 * kHugePage;
    void* block = std::malloc(reserved);
    if (!block) return;
    const std::uintptr_t start = (std::uintptr_t(block) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (std::uintptr_t(block) + reserved) & ~(kHugePage - 1);
    // Only advice: where the kernel has no huge pages, the buffers get small ones as before.
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(block);
}

#else

void askHugePagesForNextBuffers(std::size_t) {}

#endif

}  // namespace korvel::picture
