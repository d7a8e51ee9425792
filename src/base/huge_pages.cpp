/*
 * Blocks of one huge page or more come from aligned_alloc on Linux and the rest from operator new;
 * freeing repeats the same size test, so the byte count given back must be the one that was asked
 * for.
 */
#include "base/huge_pages.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

std::size_t bytesToHugePage(const void *data)
{
    // Rounds up to a multiple of 2 MiB and subtracts the address: one byte short of a boundary
    // gives 1, an address on a boundary gives 0.
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    return std::size_t(((at + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1)) - at);
}

#ifdef Q_OS_LINUX

void adviseHugePages(void *data, std::size_t bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(data) + bytesToHugePage(data);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~std::uintptr_t(kHugePage - 1);
    if (start < end) madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}

void *allocateHugePageBlock(std::size_t bytes)
{
    if (bytes < kHugePage) return ::operator new(bytes);
    const std::size_t whole = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void *block = std::aligned_alloc(kHugePage, whole);
    if (!block) throw std::bad_alloc();
    adviseHugePages(block, whole);
    return block;
}

void freeHugePageBlock(void *block, std::size_t bytes) noexcept
{
    if (bytes < kHugePage)
        ::operator delete(block);
    else
        std::free(block);
}

#else

void *allocateHugePageBlock(std::size_t bytes)
{
    return ::operator new(bytes);
}

void freeHugePageBlock(void *block, std::size_t) noexcept
{
    ::operator delete(block);
}

#endif
