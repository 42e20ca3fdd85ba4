// The process-wide objects of the data layer, in the order they are built.
#include "core/data/database.h"
#include "core/data/settings.h"
#include "core/data/tarnwick_app.h"

Database g_Database;
SettingsMap g_Settings;
CTarnwickApp theApp;
