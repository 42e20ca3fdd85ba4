/*
 * Tests the widget-free page logic: the order of file list rows, whether the parent process counts
 * as the main program, what each finish page shows, and what the last button does. Each test is a
 * table of cases run under SCOPED_TRACE, so a failing row is named in the output.
 */
#include "updater/updater_pages.h"

#include <gtest/gtest.h>

#include <string>

using namespace updater;
using Kind = FinishAction::Kind;

namespace {

// Renders rows as "path md5\n" lines so the whole order is compared in a single string.
std::string RowsText(const std::vector<FileListRow>& rows) {
    std::string text;
    for (const FileListRow& row : rows) text += row.path + " " + row.md5 + "\n";
    return text;
}

}  // namespace

TEST(UpdaterPages, FileListIsSortedByPath) {
    // Keys are MD5s and values are paths, so the map's own order is by MD5, not by path.
    const Md5Map pending = {
        {"0000000000000000000000000000000a", "tarnwick"},     {"0000000000000000000000000000000b", "Doc/help.txt"},
        {"0000000000000000000000000000000c", "libquessa.so"}, {"0000000000000000000000000000000d", "doc/a.txt"},
        {"0000000000000000000000000000000e", "资源/图.png"},
    };
    // The order ignores letter case: "doc/a.txt" precedes "Doc/help.txt" although 'D' sorts before
    // 'd' in byte order. Here the non-ASCII path comes after every ASCII one.
    EXPECT_EQ(RowsText(FileListRows(pending)),
              "doc/a.txt 0000000000000000000000000000000d\n"
              "Doc/help.txt 0000000000000000000000000000000b\n"
              "libquessa.so 0000000000000000000000000000000c\n"
              "tarnwick 0000000000000000000000000000000a\n"
              "资源/图.png 0000000000000000000000000000000e\n");
}

TEST(UpdaterPages, RestartOnlyForTheMainProgramOfOurDirectory) {
    struct Case {
        const char* parent;
        const char* appDir;
        bool mainProgram;
    };
    // Only an exact match of the program directory plus "tarnwick" counts, and letter case must
    // match. A ".oldfile" name or an empty parent path never counts.
    const Case cases[] = {
        // parent executable          program directory   restart offered
        {"/opt/tw/tarnwick", "/opt/tw/", true},
        {"/opt/TW/tarnwick", "/opt/TW/", true},  // kept as it is, not lowered
        {"/opt/tw/Tarnwick", "/opt/tw/", false},
        {"/opt/other/tarnwick", "/opt/tw/", false},
        {"/usr/bin/bash", "/opt/tw/", false},
        {"/opt/tw/tarnwick.oldfile", "/opt/tw/", false},
        {"", "/opt/tw/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parent);
        EXPECT_EQ(IsMainProgramParent(c.parent, c.appDir), c.mainProgram);
    }
}

TEST(UpdaterPages, FinishPages) {
    const ParameterMap withError = {{"err_msg", "请稍后再试"}};
    struct Case {
        const char* name;
        bool success, mainProgram;
        ParameterMap params;
        UpdaterPage page;
        bool showRestart, runMain;
        const char *secondLine, *okText;
    };
    // The restart box is shown and checked only after a success started from the main program. The
    // second line comes only from err_msg, and the OK text differs between success and failure.
    const Case cases[] = {
        // name                       ok    parent  params     page                    box    check  line    button
        {"success from the main program", true, true, {}, UpdaterPage::Success, true, true, "", "完成"},
        {"success, started by hand", true, false, {}, UpdaterPage::Success, false, false, "", "完成"},
        {"failure without err_msg", false, true, {}, UpdaterPage::Failure, false, false, "", "确定"},
        {"failure with err_msg", false, true, withError, UpdaterPage::Failure, false, false, "请稍后再试", "确定"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FinishPage page = MakeFinishPage(c.success, c.mainProgram, c.params);
        EXPECT_EQ(page.page, c.page);
        EXPECT_EQ(page.showRestartBox, c.showRestart);
        EXPECT_EQ(page.runMainProgram, c.runMain);
        EXPECT_EQ(page.secondLine, c.secondLine);
        EXPECT_EQ(page.okText, c.okText);
    }
}

TEST(UpdaterPages, LastButton) {
    const ParameterMap list = {{"md5list", "https://u.example/2/md5list.txt"}};
    const ParameterMap failure = {{"md5list", "https://u.example/2/md5list.txt"},
                                  {"failure", "https://u.example/setup2.rar"}};
    const ParameterMap local = {{"failure", "file:///home/user/setup2.rar"}};
    const ParameterMap blank = {{"failure", "https://u.example/a b"}};
    const ParameterMap none = {};
    struct Case {
        const char* name;
        UpdaterPage page;
        bool runMain, visit, mainProgram;
        // References bind to the maps declared above, which outlive the cases array.
        const ParameterMap& params;
        FinishAction want;
    };
    // A default FinishAction{} means no action. On failure, the failure address is used; without
    // one, the md5list address up to its last '/' is used, so ".../2/md5list.txt" gives ".../2/".
    // A file URL or an address with a blank gives no action, and so does the list page.
    const Case cases[] = {
        // name                      page                  run    visit  parent  params   action
        {"restart", UpdaterPage::Success, true, true, true, list, {Kind::RestartMainProgram, ""}},
        {"restart box cleared", UpdaterPage::Success, false, true, true, list, {}},
        {"not our main program", UpdaterPage::Success, true, true, false, list, {}},
        {"failure address",
         UpdaterPage::Failure,
         true,
         true,
         true,
         failure,
         {Kind::OpenAddress, "https://u.example/setup2.rar"}},
        {"list folder without failure",
         UpdaterPage::Failure,
         true,
         true,
         true,
         list,
         {Kind::OpenAddress, "https://u.example/2/"}},
        {"website box cleared", UpdaterPage::Failure, true, false, true, failure, {}},
        {"no web address", UpdaterPage::Failure, true, true, true, local, {}},
        {"blank in the address", UpdaterPage::Failure, true, true, true, blank, {}},
        {"no address at all", UpdaterPage::Failure, true, true, true, none, {}},
        {"list page", UpdaterPage::FileList, true, true, true, failure, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ActionOnFinish(c.page, c.runMain, c.visit, c.mainProgram, c.params), c.want);
    }
}
