// The program's own data: its version, its database file and its settings.
// Start-up calls these in order; workers read the version and settings.
#pragma once

#include <string>
#include <string_view>

#include "platform/version_info.h"

namespace data {

// Reads the product version into its three forms. The source is the build's
// stamp unless a test gives another; an unreadable version leaves both texts
// empty and the number 0.
void ReadVersionInfo(const platform::VersionSource& source = platform::BuiltInVersionSource());
// a*1000 + b*100 + c*10 + d: the VRSN of stored strategies and the vrsn of
// every server request.
int GetVersionNumber();
const std::string& GetVersionString();  // "%d.%d.%d.%d"
const std::string& GetVersionDigits();  // "%d%d%d%d"
const std::string& GetAppName();

// Opens or creates the database in the current working directory, with the
// schema and upgrades; shows the failure box and answers false when neither
// file opens.
bool OpenDatabase();
// Refills g_Settings from APPSET, writing the default rows first when the
// table is empty or unreadable; false (after its box) when it stays unreadable.
bool LoadSettings();
// The setting's value; empty when missing.
std::string GetSetting(std::string_view item);

}  // namespace data
