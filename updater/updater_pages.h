// What the updater's dialog shows and does, without the window: the rows of
// its file list, its two finish pages, and what its last button does.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "updater/file_list.h"
#include "updater/request_parameters.h"

namespace updater {

// The main program's file name in the program directory.
inline constexpr char kMainProgramName[] = "tarnwick";

enum class UpdaterPage { FileList = 0, Success = 9, Failure = -9 };

struct FileListRow {
    std::string path;
    std::string md5;
    bool operator==(const FileListRow&) const = default;
};

// One row per pending file, sorted by path: ASCII letters without regard to
// case, then byte order.
std::vector<FileListRow> FileListRows(const Md5Map& pending);

// The restart is offered only when the updater was started by the main
// program of its own directory; the paths are compared exactly.
bool IsMainProgramParent(const std::filesystem::path& parentExecutable, const std::string& appDir);

struct FinishPage {
    UpdaterPage page = UpdaterPage::Success;
    bool showRestartBox = false;
    bool runMainProgram = false;  // the restart box's check mark
    std::string secondLine;       // failure page: the err_msg parameter
    std::string okText;
};

FinishPage MakeFinishPage(bool success, bool parentIsMainProgram, const ParameterMap& params);

// The failure page's address: the failure parameter, else the md5 list's
// folder (up to and including its last '/').
std::string FailureAddress(const ParameterMap& params);

struct FinishAction {
    enum class Kind { Close, RestartMainProgram, OpenAddress };
    Kind kind = Kind::Close;
    std::string address;
    bool operator==(const FinishAction&) const = default;
};

// What the last button does on a finish page, with the check boxes' states.
// Only an address the web opener accepts (absolute http or https) is opened.
FinishAction ActionOnFinish(UpdaterPage page, bool runMainProgram, bool visitWebsite, bool parentIsMainProgram,
                            const ParameterMap& params);

}  // namespace updater
