// Our small crash reporter. On a fault signal (never on SIGTERM or other
// requests to end) it writes a prepared header, the signal with its code and
// faulting address, the raw call stack and then the process's load map into a
// private directory and lets the process die as it would have. At the
// next start the user is asked before any report leaves the machine; an
// agreed report is uploaded over https with the peer verified.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct CrashReporterConfig {
    std::string appName;
    std::string appVersion;  // a.b.c.d, empty when unknown
    std::string mailRecipient;
    std::string subject;
    std::string uploadUrl;
    std::string privacyUrl;
    std::filesystem::path directory;  // made private (0700) when installed
};

// $XDG_STATE_HOME/tarnwick/crashes, by default ~/.local/state/tarnwick/crashes;
// empty without a usable home folder, and then no reporter is installed.
std::filesystem::path DefaultCrashDirectory();

// The reporter of this program with the build's addresses.
CrashReporterConfig DefaultCrashReporterConfig(const std::string& appVersion);

// Installs the handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT on
// an alternate stack. False with the reason in error when there is no
// directory, it cannot be made private or a handler cannot be installed.
bool InstallCrashReporter(const CrashReporterConfig& config, std::string* error);

// Reports left by earlier runs, oldest first: regular files only, no links.
std::vector<std::filesystem::path> PendingCrashReports(const std::filesystem::path& directory);

// A report as readable text: its header, the call stack (one frame a line)
// and the load map; of a report cut short, what it holds. Empty for anything
// but a regular file (a link is not followed).
std::string CrashReportText(const std::filesystem::path& report);

// One report as a multipart POST over https only, the peer's certificate
// and name verified. True when the server accepted it (status 200).
bool UploadCrashReport(const std::string& uploadUrl, const std::filesystem::path& report);

// Asks the user about any pending reports. Declined reports are removed;
// agreed ones are uploaded on a worker and removed after, or kept for the
// next start when no worker can be started.
void OfferPendingCrashReports(const CrashReporterConfig& config);

}  // namespace app
