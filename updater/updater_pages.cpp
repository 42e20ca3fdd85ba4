/*
 * Works out what the updater's dialog shows and does: it sorts the pending files into list rows,
 * builds the success or failure finish page, and picks the last button's action. The parent check
 * from IsMainProgramParent goes to both MakeFinishPage and ActionOnFinish, so a restart is offered
 * and carried out only for that parent. A missing request parameter reads as an empty string
 * throughout.
 */
#include "updater/updater_pages.h"

#include <algorithm>

#include "platform/process_launch.h"

namespace updater {
namespace {

// Only 'A' to 'Z' change; every other byte, including UTF-8 bytes, passes through unchanged.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool PathBefore(const std::string& a, const std::string& b) {
    const auto lowered = [](const std::string& text) {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
        return out;
    };
    const std::string la = lowered(a);
    const std::string lb = lowered(b);
    // Equal lowered paths fall back to byte order, so "A.txt" comes before "a.txt" and the order
    // stays strict.
    return la != lb ? la < lb : a < b;
}

std::string Parameter(const ParameterMap& params, const std::string& key) {
    const auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

}  // namespace

std::vector<FileListRow> FileListRows(const Md5Map& pending) {
    std::vector<FileListRow> rows;
    // The stable sort keeps the map's order for rows whose paths are equal.
    for (const auto& [md5, path] : pending) rows.push_back({path, md5});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FileListRow& a, const FileListRow& b) { return PathBefore(a.path, b.path); });
    return rows;
}

bool IsMainProgramParent(const std::filesystem::path& parentExecutable, const std::string& appDir) {
    // With no known parent or directory, no restart is offered.
    if (parentExecutable.empty() || appDir.empty()) return false;
    return parentExecutable == std::filesystem::path(appDir) / kMainProgramName;
}

FinishPage MakeFinishPage(bool success, bool parentIsMainProgram, const ParameterMap& params) {
    FinishPage page;
    if (success) {
        page.page = UpdaterPage::Success;
        // The restart box appears already checked.
        page.showRestartBox = parentIsMainProgram;
        page.runMainProgram = parentIsMainProgram;
        page.okText = "完成";
    } else {
        page.page = UpdaterPage::Failure;
        page.secondLine = Parameter(params, "err_msg");
        page.okText = "确定";
    }
    return page;
}

std::string FailureAddress(const ParameterMap& params) {
    const std::string failure = Parameter(params, "failure");
    // A non-empty failure parameter wins over the md5 list's folder.
    if (!failure.empty()) return failure;
    return BaseUrlOf(Parameter(params, "md5list"));
}

FinishAction ActionOnFinish(UpdaterPage page, bool runMainProgram, bool visitWebsite, bool parentIsMainProgram,
                            const ParameterMap& params) {
    // The parent is checked again, so a checked box alone never restarts.
    if (page == UpdaterPage::Success && runMainProgram && parentIsMainProgram) {
        return {FinishAction::Kind::RestartMainProgram, ""};
    }
    if (page == UpdaterPage::Failure && visitWebsite) {
        const std::string address = FailureAddress(params);
        // An address the opener rejects falls through to a plain Close.
        if (platform::IsOpenableWebAddress(address)) return {FinishAction::Kind::OpenAddress, address};
    }
    return {};
}

}  // namespace updater
