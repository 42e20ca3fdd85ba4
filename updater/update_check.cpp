/*
 * Carries out UpdateCheck's steps, each filling members a later step reads. ReadParameters fills
 * m_params. The list download sets m_baseUrl and m_remoteFiles. ScanLocalFiles fills m_localFiles,
 * and FindPendingFiles derives m_pendingFiles from both maps. DownloadUpdates stages those files
 * under the m_tempDir that ResolveTempDir set. Failures show up as return values, lines on stderr
 * or message boxes, and a failed download also sets m_downloadFailed.
 */
#include "updater/update_check.h"

#include <sys/stat.h>

#include <cstdio>
#include <curlpp/Exception.hpp>
#include <curlpp/cURLpp.hpp>
#include <optional>
#include <system_error>

#include "platform/c_numbers.h"
#include "platform/text_encoding.h"
#include "platform/user_message.h"
#include "updater/local_files.h"
#include "updater/md5.h"
#include "updater/replacement_leftovers.h"
#include "updater/staging_dir.h"

namespace updater {
namespace {

std::string WithTrailingSlash(std::string dir) {
    // Called only from SetAppDir, after the path has been checked to be non-empty and absolute.
    if (dir.back() != '/') dir += '/';
    return dir;
}

// Nothing that failed its transfer or its check stays staged.
void DiscardStaged(const std::string& target) {
    std::error_code ignored;
    // The error is ignored, so a target that was never created is not a problem.
    std::filesystem::remove(target, ignored);
}

}  // namespace

UpdateCheck::UpdateCheck(UpdateCheckSettings settings) : m_settings(std::move(settings)) {}

void UpdateCheck::ReadParameters(std::string_view command_line_address) {
    m_params.clear();
    // A block, when present, replaces the command line entirely; md5list then comes only from the
    // block.
    if (const std::optional<std::string> block = platform::ReadUpdateBlock(m_settings.blockName)) {
        m_params = ParseRequestBlock(*block);
        return;
    }
    m_params["md5list"] = command_line_address.empty() ? m_settings.defaultListUrl : std::string(command_line_address);
}

std::string UpdateCheck::Parameter(const std::string& key) const {
    const auto it = m_params.find(key);
    return it == m_params.end() ? std::string() : it->second;
}

bool UpdateCheck::DownloadFileList(const std::string& list_url) {
    // Keeps curlpp's library set-up alive for this call and cleans it up at scope exit.
    curlpp::Cleanup cleanup;
    std::string text;
    try {
        if (DownloadToString(list_url, m_settings.limits, text) != 200) return false;
    } catch (const curlpp::RuntimeError& error) {
        std::fprintf(stderr, "md5 list not loaded: %s\n", error.what());
        return false;
    } catch (const curlpp::LogicError& error) {
        std::fprintf(stderr, "md5 list not loaded: %s\n", error.what());
        return false;
    }
    return ParseFileList(list_url, text);
}

bool UpdateCheck::ParseFileList(std::string_view list_url, std::string_view text) {
    // Set before the list is checked, so even a refused list leaves its base address.
    m_baseUrl = BaseUrlOf(list_url);
    Md5Map listed = ParseMd5List(text);
    // The whole list is checked before any entry is taken, so a refused list adds no remote files.
    for (const auto& [md5, path] : listed) {
        if (NamesReplacementLeftover(path)) {
            std::fprintf(stderr, "md5 list refused: %s is a name the updater keeps for its own files\n", path.c_str());
            return false;
        }
    }
    for (auto& [md5, path] : listed) m_remoteFiles.emplace(md5, std::move(path));
    return true;
}

bool UpdateCheck::SetAppDir(const std::filesystem::path& dir) {
    m_appDir.clear();
    // Cleared first, so a rejected directory leaves none from an earlier call.
    if (dir.empty() || !dir.is_absolute()) return false;
    m_appDir = WithTrailingSlash(dir.string());
    return true;
}

void UpdateCheck::ScanLocalFiles(const std::filesystem::path& dir) {
    // Must run before hashing, or a copy that never reached its file's name would be hashed as a
    // local file.
    RemoveReplacementLeftovers(dir);
    HashFilesUnder(dir, m_localFiles);
}

void UpdateCheck::FindPendingFiles() {
    for (const auto& [md5, path] : m_remoteFiles) {
        // Matching is by content only: a listed file is pending when no local file anywhere has
        // its MD5, whatever its path.
        if (!m_localFiles.contains(md5)) m_pendingFiles.emplace(md5, path);
    }
}

bool UpdateCheck::ResolveTempDir() {
    const std::optional<std::string> dir = ResolveStagingDir();
    if (!dir) {
        platform::ShowMessage("无法得到系统临时目录路径", platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return false;
    }
    m_tempDir = *dir;
    return true;
}

void UpdateCheck::DownloadUpdates() {
    curlpp::Cleanup cleanup;
    for (const auto& [md5, path] : m_pendingFiles) {
        // The list's own bytes, so the server sees the name it listed.
        const std::string url = FileUrl(m_baseUrl, platform::Utf8ToGbk(path).value_or(path));
        const std::string target = m_tempDir + path;

        // Creates each parent level in turn: "a/b/c.dll" makes "a/" and then "a/b/" under the
        // staging directory. A failed mkdir surfaces later as a file that cannot be written.
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            ::mkdir((m_tempDir + path.substr(0, slash + 1)).c_str(), 0700);  // exists already: fine
        }
        // A missing staged file gives "-1", so it is downloaded.
        if (Md5OfFile(target) == md5) continue;  // staged by an earlier run

        // Every failed transfer ends the downloads with a box: a library
        // error, a refused address and an answer other than 200 alike.
        std::optional<std::string> transferError;
        try {
            const long status = DownloadToFile(url, m_settings.limits, target);
            if (status != 200)
                transferError = platform::CFormat("下载过程中出现错误：%s（HTTP %ld）", path.c_str(), status);
        } catch (const curlpp::RuntimeError& error) {
            // libcurl's text is shown as it stands, without the file's path.
            transferError = error.what();
        } catch (const curlpp::LogicError& error) {
            transferError = platform::CFormat("下载过程中出现错误：%s（%s）", path.c_str(), error.what());
        }
        if (transferError) {
            DiscardStaged(target);
            platform::ShowMessage(*transferError, platform::MessageButtons::Ok, platform::MessageIcon::Error);
            m_downloadFailed = true;
            // The remaining pending files are not attempted.
            break;
        }
        // A wrong MD5 discards the file and marks the failure, but the loop goes on to the next
        // file.
        if (Md5OfFile(target) != md5) {
            DiscardStaged(target);
            platform::ShowMessage("下载过程中出现错误：" + path + "下载后的md5散列值和服务器不相等！",
                                  platform::MessageButtons::Ok, platform::MessageIcon::Error);
            m_downloadFailed = true;
        }
    }
}

}  // namespace updater
