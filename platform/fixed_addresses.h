// The fixed network addresses of this build, kept in one place.
#pragma once

namespace platform {

// Host of the data server that a fresh installation talks to: the default
// HOST setting, until the server check or the user switches servers.
inline constexpr char kDataServerHost[] = "data.morvathsoft.example";

// Update server. Only the paths are fixed; the list the main program hands
// to the updater, the updater's own fallback list, and the full installer
// offered when an update fails.
inline constexpr char kUpdateListUrl[] = "https://update.morvathsoft.example/2/md5list.txt";
inline constexpr char kUpdaterDefaultListUrl[] = "https://update.morvathsoft.example/update/fennlow/md5list.txt";
inline constexpr char kFullInstallerUrl[] = "https://update.morvathsoft.example/setup2.rar";

// The web site: the news button's home page and the host of the quick-start
// page "/qstart.php".
inline constexpr char kWebSiteUrl[] = "https://www.morvathsoft.example";

}  // namespace platform
