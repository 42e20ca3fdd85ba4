// The process-wide objects of the data layer, in the order they are built.
#include <mutex>

#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/series_lock.h"
#include "core/data/settings.h"

Database g_Database;
std::recursive_mutex g_SeriesLock;
CDataCenter g_DataCenter;
SettingsMap g_Settings;
