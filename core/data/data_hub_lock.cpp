/*
 * Defines g_DataHubLock, the recursive mutex taken before the series and database locks.
 */
#include "core/data/data_hub_lock.h"

std::recursive_mutex g_DataHubLock;
