#pragma once
// Transparent huge pages for large buffers, where the system offers them: filling 40 MB of fresh 4 KiB
// pages, and the kernel's teardown of them when the process ends, cost several times what the same
// bytes in 2 MiB pages do.

#include <QtGlobal>

#include <cstddef>

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

// How far data is from the next huge page boundary, in bytes.
std::size_t bytesToHugePage(const void *data);

#ifdef Q_OS_LINUX
// Asks for huge pages behind the whole 2 MiB pages inside data..data + bytes, before any of them is
// written (a page already touched stays small). A hint: nothing happens where the system declines.
void adviseHugePages(void *data, std::size_t bytes);
#else
inline void adviseHugePages(void *, std::size_t) {}
#endif

// A block of bytes for a container that can grow large: from a huge page on, it begins on a huge page
// boundary and is advised, so every page of it can be huge. Raises std::bad_alloc.
void *allocateHugePageBlock(std::size_t bytes);
void freeHugePageBlock(void *block, std::size_t bytes) noexcept;

template <typename T> struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <typename U> HugePageAllocator(const HugePageAllocator<U> &) noexcept {}
    T *allocate(std::size_t n) { return static_cast<T *>(allocateHugePageBlock(n * sizeof(T))); }
    void deallocate(T *block, std::size_t n) noexcept { freeHugePageBlock(block, n * sizeof(T)); }
    friend bool operator==(const HugePageAllocator &, const HugePageAllocator &) { return true; }
};
