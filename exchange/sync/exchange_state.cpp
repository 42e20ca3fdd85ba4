/*
 * Storage of the server check's shared results, all starting at zero or empty.
 */
#include "exchange/sync/exchange_state.h"

int g_LatestCloseDate = 0;
std::atomic<int> g_CleanToDate{0};
std::vector<exchange::NewsRecord> g_NewsList;
std::vector<exchange::HostRecord> g_HostList;
