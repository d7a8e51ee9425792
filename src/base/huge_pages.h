#pragma once
// Transparent huge pages for large buffers, where the system offers them: filling 40 MB of fresh 4 KiB
// pages, and the kernel's teardown of them when the process ends, cost several times what the same
// bytes in 2 MiB pages do.

#include <QtGlobal>

#include <cstddef>

#ifdef Q_OS_LINUX
// Asks for huge pages behind the whole 2 MiB pages inside data..data + bytes, before any of them is
// written (a page already touched stays small). A hint: nothing happens where the system declines.
void adviseHugePages(void *data, std::size_t bytes);
#else
inline void adviseHugePages(void *, std::size_t) {}
#endif
