// The updater's check, run once before its window is shown: read the
// request, fetch the md5 list, hash the program directory and stage and
// verify every listed file whose content no local file has. The updater
// dialog drives these steps in order and replaces the files afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/fixed_addresses.h"
#include "platform/update_block.h"
#include "updater/file_list.h"
#include "updater/request_parameters.h"
#include "updater/transfer.h"

namespace updater {

struct UpdateCheckSettings {
    std::string blockName = platform::UpdateBlockName();
    std::string defaultListUrl = platform::kUpdaterDefaultListUrl;
    TransferLimits limits;
};

class UpdateCheck {
public:
    explicit UpdateCheck(UpdateCheckSettings settings = {});

    // Fills the parameters from the request block; without a block, md5list
    // is the address given on the command line, or the built-in one when
    // that is empty.
    void ReadParameters(std::string_view command_line_address);

    // Fetches the list and parses it when the answer is 200. False on any
    // other status, on a transfer error or for a refused address.
    // A list naming a backup or a copy temporary of the file replacement is
    // refused whole: no remote files, a line on stderr, false.
    bool DownloadFileList(const std::string& list_url);
    bool ParseFileList(std::string_view list_url, std::string_view text);

    // The program directory; its files are the local files. False, and no
    // directory, when it is unknown (empty) or not absolute: files are
    // never replaced relative to "/" or the working directory.
    bool SetAppDir(const std::filesystem::path& dir);
    // First removes what a cut-off replacement left under dir, so a copy
    // that never reached its file's name does not pass for that file.
    void ScanLocalFiles(const std::filesystem::path& dir);
    void FindPendingFiles();

    // Shows "无法得到系统临时目录路径" and returns false when there is no
    // usable staging directory.
    bool ResolveTempDir();

    // Stages every pending file under the staging directory and checks its
    // MD5. A failed transfer (a library error, a refused address or an
    // answer other than 200) shows a box and skips the remaining files; a
    // wrong MD5 shows a box and goes on. Needs ResolveTempDir first.
    void DownloadUpdates();

    // "" when the parameter is absent.
    std::string Parameter(const std::string& key) const;

    const ParameterMap& params() const { return m_params; }
    const std::string& baseUrl() const { return m_baseUrl; }
    const Md5Map& remoteFiles() const { return m_remoteFiles; }
    const Md5Map& localFiles() const { return m_localFiles; }
    const Md5Map& pendingFiles() const { return m_pendingFiles; }
    const std::string& appDir() const { return m_appDir; }
    const std::string& tempDir() const { return m_tempDir; }
    bool downloadFailed() const { return m_downloadFailed; }

private:
    UpdateCheckSettings m_settings;
    ParameterMap m_params;
    std::string m_baseUrl;
    Md5Map m_remoteFiles;   // MD5 -> relative path from the list
    Md5Map m_localFiles;    // MD5 -> full path of a local file
    Md5Map m_pendingFiles;  // MD5 -> relative path to update
    std::string m_appDir;   // with a trailing '/'
    std::string m_tempDir;  // staging directory, with a trailing '/'
    bool m_downloadFailed = false;
};

}  // namespace updater
