// g_SeriesLock guards the dates, bar copies, signal series and generator
// outputs of g_DataCenter: held by a stock load, by the emptying of the
// signals when a strategy is read, by the signal replay and by every chart
// paint. Recursive, so a holder may call code that takes it again.
#pragma once

#include <mutex>

extern std::recursive_mutex g_SeriesLock;
