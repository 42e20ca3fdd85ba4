// g_DataHubLock keeps one use of g_DataCenter whole: a stock load and what
// follows from it (reading the stored strategy, the signal replay, writing
// the stored signal back) must not interleave with another load, since the
// chart may load a stock while a synchronisation refreshes signals. First in
// the lock order: data-hub lock, then g_SeriesLock, then the database lock.
// Recursive, so a holder may call code that takes it again; never held
// across a synchronous report or a wait for another thread.
#pragma once

#include <mutex>

extern std::recursive_mutex g_DataHubLock;
