/*
 * Records fatal signals into a crash report and offers the reports at the next start.
 * InstallCrashReporter checks a private directory, precomputes the report path and header into
 * static buffers, and then installs an alternate stack and OnFault for the fault signals. OnFault
 * writes the header, the fault, the raw frames and the load map using only plain writes, then
 * re-raises the signal. OfferPendingCrashReports lists the reports and asks the user. Declined
 * reports are deleted; otherwise a worker uploads each one through UploadCrashReport, which turns
 * the raw frames into addresses with CrashReportText.
 */
#include "shell/app/crash_reporter.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <boost/stacktrace.hpp>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <sstream>

#include "exchange/sync/worker_launcher.h"
#include "platform/c_numbers.h"
#include "platform/fixed_addresses.h"
#include "platform/private_file.h"
#include "platform/user_message.h"

namespace app {
namespace {

// Each of these signals is routed to OnFault; SIGABRT covers abort, including failed assertions.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr char kReportSuffix[] = ".crash";
// A report as written: the header and the fault, "frames: <count>" with
// the raw frames, then the map. The frames come first, so a second fault or
// a kill while the map is copied still leaves them.
constexpr char kFramesMark[] = "\nframes: ";
// CrashReportText expects this mark right after the last frame; finding it there tells it the
// frames ended whole.
constexpr char kMapsMark[] = "\nmaps:\n";
constexpr char kOfferText[] =
    "程序上次运行时意外退出。是否将错误报告（含程序版本、出错时的调用栈和已加载文件的列表及其路径）发送给我们，"
    "以便改进程序？";

// Everything the handler needs, prepared at install: it may only make
// async-signal-safe calls.
char g_ReportPath[4096];
// Holds no terminating zero: g_HeaderSize marks where the header ends.
char g_Header[2048];
std::size_t g_HeaderSize = 0;
// Room for 128 frames; safe_dump_to is given this buffer's size in bytes and returns how many
// frames it stored.
void* g_Frames[128];
char g_MapsChunk[4096];
// Static so it stays valid for the rest of the process, letting the handler run even after a stack
// overflow.
alignas(16) char g_AltStack[64 * 1024];

// Resumes after short writes and stops at the first failed or zero-length write, since the handler
// has no way to recover.
void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

template <std::size_t N>
void WriteText(int fd, const char (&text)[N]) {
    WriteAll(fd, text, N - 1);
}

// Fills digits from the end; for example, -12 gives rest 12, then "12", then "-12". Twenty-four
// chars hold any 64-bit long plus its sign.
void WriteDecimal(int fd, long value) {
    char digits[24];
    std::size_t n = sizeof digits;
    // Negative codes (sent by a process) stay readable; the magnitude is
    // taken unsigned so that the most negative value works too.
    unsigned long rest = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[--n] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (value < 0) digits[--n] = '-';
    WriteAll(fd, digits + n, sizeof digits - n);
}

void WriteHex(int fd, std::uintptr_t value) {
    // Room for "0x" and two digits per byte; for example, 496 yields 0, f, 1 and then "x0", read
    // as "0x1f0".
    char digits[2 + 2 * sizeof value];
    std::size_t n = sizeof digits;
    do {
        digits[--n] = "0123456789abcdef"[value % 16];
        value /= 16;
    } while (value > 0);
    digits[--n] = 'x';
    digits[--n] = '0';
    WriteAll(fd, digits + n, sizeof digits - n);
}

// The load map: the frames are return addresses in a position-independent
// program, readable only with where each module lay.
void CopyLoadMap(int fd) {
    // Read at fault time so the map matches what is loaded then, in chunks through a static buffer
    // so nothing is allocated.
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) return;
    for (;;) {
        const ssize_t n = ::read(maps, g_MapsChunk, sizeof g_MapsChunk);
        // An interrupted read is retried; end of file or any other error ends the copy.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        WriteAll(fd, g_MapsChunk, static_cast<std::size_t>(n));
    }
    ::close(maps);
}

// O_EXCL means only the first fault creates the report, so a later fault finds the file present
// and writes nothing; O_NOFOLLOW refuses a link in the path's place.
void OnFault(int signal, siginfo_t* info, void*) {
    // Restored before raise, because the writes below may change errno.
    const int savedErrno = errno;
    const int fd = ::open(g_ReportPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        WriteAll(fd, g_Header, g_HeaderSize);
        WriteText(fd, "signal: ");
        WriteDecimal(fd, signal);
        WriteText(fd, "\ncode: ");
        WriteDecimal(fd, info != nullptr ? info->si_code : 0);
        WriteText(fd, "\naddress: ");
        WriteHex(fd, reinterpret_cast<std::uintptr_t>(info != nullptr ? info->si_addr : nullptr));
        // The count line written next lets the reader know how many bytes of frames follow.
        const std::size_t frames = boost::stacktrace::safe_dump_to(g_Frames, sizeof g_Frames);
        WriteText(fd, kFramesMark);
        WriteDecimal(fd, static_cast<long>(frames));
        WriteText(fd, "\n");
        // Raw pointers in native byte order, the form from_dump reads back.
        WriteAll(fd, reinterpret_cast<const char*>(g_Frames), frames * sizeof(void*));
        WriteText(fd, kMapsMark);
        CopyLoadMap(fd);
        ::close(fd);
    }
    errno = savedErrno;
    // The handler was reset on entry: the signal now does what it would have.
    ::raise(signal);
}

// Creates the directory for this user alone, or accepts it when it is ours
// and nobody else may enter it.
bool MakePrivateDirectory(const std::filesystem::path& directory, std::string* error) {
    std::error_code ec;
    // Errors are ignored here; the lstat below decides whether the directory is usable, whether it
    // was just made or already existed.
    std::filesystem::create_directories(directory, ec);
    struct stat info {};
    // lstat, so a symbolic link in the directory's place fails the test instead of being followed.
    if (::lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        if (error) *error = "crash report directory unusable: " + directory.string();
        return false;
    }
    // For example, an existing 0755 directory is narrowed to 0700, while a 0700 one is left as it
    // is.
    if ((info.st_mode & 0777) != 0700 && ::chmod(directory.c_str(), 0700) != 0) {
        if (error) *error = "crash report directory cannot be made private: " + directory.string();
        return false;
    }
    return true;
}

// The user's home folder when it is one: an absolute path to a directory of
// this user. Nothing else serves, least of all a shared folder like /tmp
// whose parents another user may own.
std::optional<std::filesystem::path> HomeDirectory() {
    const char* home = std::getenv("HOME");
    // An unset or relative HOME gives no directory.
    if (home == nullptr || *home != '/') return std::nullopt;
    struct stat info {};
    if (::stat(home, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return std::nullopt;
    return std::filesystem::path(home);
}

}  // namespace

std::filesystem::path DefaultCrashDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // An absolute XDG_STATE_HOME takes precedence; otherwise the path is built under the checked
    // home folder.
    if (state != nullptr && *state == '/') return std::filesystem::path(state) / "tarnwick" / "crashes";
    const auto home = HomeDirectory();
    // An empty path makes InstallCrashReporter fail with "no home folder".
    if (!home) return {};
    return *home / ".local" / "state" / "tarnwick" / "crashes";
}

CrashReporterConfig DefaultCrashReporterConfig(const std::string& appVersion) {
    return {"Veltram",
            appVersion,
            platform::kCrashMailRecipient,
            "Veltramv2 错误报告",
            platform::kCrashUploadUrl,
            platform::kPrivacyPolicyUrl,
            DefaultCrashDirectory()};
}

bool InstallCrashReporter(const CrashReporterConfig& config, std::string* error) {
    if (config.directory.empty()) {
        if (error) *error = "no home folder for crash reports";
        return false;
    }
    if (!MakePrivateDirectory(config.directory, error)) return false;
    // Named after the start time and process id, for example "12345-678.crash".
    const std::string path = (config.directory / platform::CFormat("%ld-%d%s", static_cast<long>(std::time(nullptr)),
                                                                   static_cast<int>(::getpid()), kReportSuffix))
                                 .string();
    const std::string header = "application: " + config.appName + "\nversion: " + config.appVersion +
                               "\nsubject: " + config.subject + "\nrecipient: " + config.mailRecipient + "\n";
    // The >= leaves room for the path's terminating zero, which open needs; the header keeps the
    // same margin.
    if (path.size() >= sizeof g_ReportPath || header.size() >= sizeof g_Header) {
        if (error) *error = "crash report path too long";
        return false;
    }
    // Copies size + 1 bytes so the zero comes along.
    std::memcpy(g_ReportPath, path.c_str(), path.size() + 1);
    std::memcpy(g_Header, header.data(), header.size());
    g_HeaderSize = header.size();

    stack_t stack{};
    stack.ss_sp = g_AltStack;
    stack.ss_size = sizeof g_AltStack;
    // sigaltstack is per thread: only the installing thread runs the handler on g_AltStack.
    if (::sigaltstack(&stack, nullptr) != 0) {
        if (error) *error = std::string("alternate signal stack: ") + std::strerror(errno);
        return false;
    }
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    // SA_RESETHAND restores the default action on entry, which OnFault's final raise relies on;
    // the empty mask blocks nothing extra while it runs.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kFaultSignals) {
        // A failure part way through leaves the signals installed so far handled.
        if (::sigaction(signal, &action, nullptr) != 0) {
            if (error) *error = std::string("signal handler: ") + std::strerror(errno);
            return false;
        }
    }
    return true;
}

std::vector<std::filesystem::path> PendingCrashReports(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> reports;
    std::error_code ec;
    // Through the error_code, a missing or unreadable directory yields an empty list instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec))
        // A link planted in the folder could make a report of any file.
        if (entry.symlink_status(ec).type() == std::filesystem::file_type::regular &&
            entry.path().extension() == kReportSuffix)
            reports.push_back(entry.path());
    // Sorted by name, so the order does not depend on the directory listing.
    std::sort(reports.begin(), reports.end());
    return reports;
}

std::string CrashReportText(const std::filesystem::path& report) {
    // An unreadable report reads as empty text.
    const std::string content = platform::ReadRegularFile(report).value_or("");
    const std::size_t mark = content.find(kFramesMark);
    if (mark == std::string::npos) return content;
    const std::size_t countStart = mark + sizeof kFramesMark - 1;
    const std::size_t countEnd = content.find('\n', countStart);
    if (countEnd == std::string::npos) return content;
    // A report cut off while its frames were written keeps the whole ones.
    const std::size_t start = countEnd + 1;
    // A negative count is clamped to zero by the max below, so it means no frames.
    const int count = platform::TextToInt(std::string_view(content).substr(countStart, countEnd - countStart));
    const std::size_t stated = static_cast<std::size_t>(std::max(count, 0)) * sizeof(void*);
    // Keeps only whole pointers; for example, 10 frames stated (80 bytes) with 50 bytes present
    // gives 48 bytes, or 6 frames.
    const std::size_t framesSize = std::min(stated, (content.size() - start) / sizeof(void*) * sizeof(void*));
    // The +1 keeps the newline that precedes the frames mark.
    std::string text = content.substr(0, mark + 1) + "frames:\n";
    const auto trace = boost::stacktrace::stacktrace::from_dump(content.data() + start, framesSize);
    for (const auto& frame : trace) {
        std::ostringstream line;
        // Only the address of each frame is written, one per line.
        line << frame.address();
        text += line.str() + "\n";
    }
    const std::size_t maps = start + framesSize;
    // The map is added only when every stated frame was present and the maps mark follows; maps +
    // 1 drops the mark's leading newline, since the frame lines already end with one.
    if (framesSize == stated && content.compare(maps, sizeof kMapsMark - 1, kMapsMark) == 0)
        text += content.substr(maps + 1);
    return text;
}

bool UploadCrashReport(const std::string& uploadUrl, const std::filesystem::path& report) {
    if (uploadUrl.rfind("https://", 0) != 0) return false;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return false;
    const std::string text = CrashReportText(report);
    curl_mime* form = curl_mime_init(curl);
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, "report");
    curl_mime_filename(part, report.filename().c_str());
    curl_mime_data(part, text.data(), text.size());
    curl_easy_setopt(curl, CURLOPT_URL, uploadUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals, as needed when transfers run outside the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 30000L);
    long status = 0;
    const bool sent = curl_easy_perform(curl) == CURLE_OK &&
                      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    curl_mime_free(form);
    curl_easy_cleanup(curl);
    return sent;
}

void OfferPendingCrashReports(const CrashReporterConfig& config) {
    std::vector<std::filesystem::path> reports = PendingCrashReports(config.directory);
    if (reports.empty()) return;
    // Any answer but Yes counts as a refusal, including the fallback's No when no service is
    // installed.
    const bool agreed = platform::ShowMessage(kOfferText, platform::MessageButtons::YesNo,
                                              platform::MessageIcon::Question) == platform::MessageAnswer::Yes;
    auto removeAll = [](const std::vector<std::filesystem::path>& files) {
        std::error_code ec;
        for (const auto& file : files) std::filesystem::remove(file, ec);
    };
    if (!agreed) {
        removeAll(reports);
        return;
    }
    // Without a worker to send them they stay, and are offered again at the
    // next start.
    exchange::Workers().Start([url = config.uploadUrl, reports, removeAll] {
        for (const auto& report : reports) UploadCrashReport(url, report);
        removeAll(reports);
    });
}

}  // namespace app
