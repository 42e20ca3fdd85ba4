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

// The environment variable that replaces kUpdateListUrl for tests and the
// sample setup (an http or https address; anything else is ignored).
inline constexpr char kUpdateListOverrideVariable[] = "TARNWICK_UPDATE_LIST_URL";

// The program's web site (no slash at the end): the news button's home
// page, the start page's two-line address, and the host of the quick-start
// page "/qstart.php" and the help pages.
inline constexpr char kWebSiteUrl[] = "https://veltram.example";
inline constexpr char kWebSiteAddressText[] = "veltram.example";
inline constexpr char kWebSiteNameText[] = "Veltram 官方网站";
inline constexpr char kQuickStartUrl[] = "https://veltram.example/qstart.php";
inline constexpr char kHelpUrl[] = "https://veltram.example/help/index.html";

// Crash reports: uploaded (only after the user agreed) over https with
// peer verification; the privacy page says what a report holds.
inline constexpr char kCrashUploadUrl[] = "https://veltram.example/crashrpt.php";
inline constexpr char kPrivacyPolicyUrl[] = "https://veltram.example/privacy.html";
inline constexpr char kCrashMailRecipient[] = "crash@morvathsoft.example";

// Feedback mail. The account and its password are never built in: they
// come from the user's settings.
inline constexpr char kMailServerHost[] = "smtp.morvathsoft.example";
inline constexpr int kMailServerPort = 25;
inline constexpr char kFeedbackRecipients[][32] = {"support@morvathsoft.example", "service@morvathsoft.example"};
inline constexpr char kMailSenderAddress[] = "feedback@morvathsoft.example";
inline constexpr char kMailerText[] = "Veltram Feedback 2";

}  // namespace platform
