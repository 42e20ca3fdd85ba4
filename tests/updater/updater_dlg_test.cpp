/*
 * Drives the updater dialog in this process against a loopback HTTP server. The fixture makes a
 * temporary program directory and TMPDIR, gives each test its own request block name, and records
 * every address the dialog asks to open instead of opening it. Serve publishes an MD5 list in GBK
 * and the file bodies at the percent-encoded paths a client requests. WriteBlock or
 * commandLineAddress tells the dialog where that list lives. Each test then calls OnInitDialog,
 * checks which controls are visible, presses buttons and reads back the files left in the program
 * directory.
 */
#include "updater/gui/updater_dlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "platform/update_block.h"
#include "shell/common/dialog_units.h"
#include "tests/support/temp_dir.h"
#include "tools/loopback_server/http_server.h"
#include "updater/md5.h"

using loopback::HttpResponse;
using updater::UpdaterPage;
namespace fs = std::filesystem;

namespace {

// Computes the lowercase hex MD5 of a string, in the same form as the list lines, so the expected
// rows and the served list agree with what the updater computes from the downloaded bytes.
std::string Md5Of(const std::string& text) {
    updater::Md5Context context;
    updater::Md5Update(context, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    unsigned char digest[16];
    updater::Md5Final(digest, context);
    return updater::Md5DigestToHex(digest);
}

// The path as libcurl sends it: bytes above 0x7f percent-encoded.
std::string UrlPath(const std::string& bytes) {
    std::string out;
    char hex[4];
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // hex holds '%', two lowercase digits and the terminator, so a GBK byte 0xd5 becomes
            // "%d5". ASCII bytes, '/' included, pass through unchanged.
            std::snprintf(hex, sizeof hex, "%%%02x", c);
            out += hex;
        }
    }
    return out;
}

// Creates a single QApplication on first call and shares it across all tests. SetUp calls this
// before any widget exists.
QApplication& App() {
    static int argc = 1;
    static char name[] = "updater_dlg_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets of a failed test may outlive a static one.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A program directory, a private TMPDIR, a private request block and a
// loopback update server with its list at /2/md5list.txt.
class UpdaterDlgTest : public ::testing::Test {
protected:
    // App() runs first because the dialog's widgets need an application object. The old TMPDIR is
    // saved so TearDown can put it back.
    void SetUp() override {
        App();
        fs::create_directories(root / "app");
        fs::create_directories(root / "tmp");
        if (const char* old = std::getenv("TMPDIR")) oldTmpDir_ = old;
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
        // Combining the process id with a counter keeps block names distinct across tests in one
        // run and across concurrent test processes.
        static std::atomic<int> counter{0};
        environment.settings.blockName = "/tw-dlg-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // Short connect and low-speed limits keep a stalled download from holding the test for
        // long.
        environment.settings.limits.connectTimeoutSeconds = 2;
        environment.settings.limits.lowSpeedSeconds = 2;
        environment.appDir = root / "app";
        // Records the address and reports success, so tests can assert what would have been
        // opened.
        environment.openAddress = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }

    // Restores TMPDIR, or unsets it if it was unset before, so the next test starts from the
    // process's own value.
    void TearDown() override {
        if (oldTmpDir_) {
            ::setenv("TMPDIR", oldTmpDir_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    // emplace replaces any earlier writer. The text is CRLF-separated key=value lines, so extra
    // must itself start with "\r\n" to add a key, as the failure test does with err_msg.
    void WriteBlock(const std::string& extra = "") {
        block.emplace(environment.settings.blockName);
        ASSERT_TRUE(block->Write("md5list=" + server.Url("/2/md5list.txt") + "\r\nfailure=" +
                                 server.Url("/setup2.rar") + "\r\ncaption=Veltram -在线升级程序" + extra));
    }
    // chmod runs after the write so the file ends with exactly the given mode; chmod is not
    // subject to the umask.
    void AppFile(const std::string& path, const std::string& content, unsigned mode = 0644) {
        root.WriteFile("app/" + path, content);
        ::chmod((root / "app" / path).c_str(), mode);
    }
    // Lists each (path, content) and serves its content; the list and the
    // names it gives are GBK, as the update server has them.
    void Serve(const std::vector<std::pair<std::string, std::string>>& files) {
        // The list line and the file must name the same GBK bytes: the list carries them raw,
        // while the response is keyed by their percent-encoded form.
        std::string list;
        for (const auto& [path, content] : files) {
            const std::string gbkPath = platform::Utf8ToGbk(path).value();
            list += Md5Of(content) + " " + gbkPath + "\r\n";
            server.SetResponse("/2/" + UrlPath(gbkPath), HttpResponse::Of(200, content));
        }
        // Set last so the list covers every served file; an empty vector serves an empty list.
        server.SetResponse("/2/md5list.txt", HttpResponse::Of(200, list));
    }

    template <typename T = QWidget>
    static T* Control(CUpdaterDlg& dialog, const char* name) {
        // Looks the child up by object name; a missing one is reported with its name as a
        // non-fatal failure, and the test goes on.
        T* control = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static std::string Shown(CUpdaterDlg& dialog) {
        std::string names;
        for (const char* name : {"IDC_1003", "IDC_1004", "IDC_1005", "IDC_1006", "IDC_1007", "IDC_1008", "IDC_1009",
                                 "IDC_1010", "IDC_1011", "IDC_1012", "IDC_1013"}) {
            // name + 4 skips the "IDC_" prefix, so a visible "IDC_1003" adds "1003 ". Every result
            // therefore ends with a space, as the expected strings do.
            if (Control(dialog, name)->isVisible()) names += std::string(name + 4) + " ";
        }
        return names;
    }
    // Each tree row becomes "path md5\n", with column 0 holding the path and column 1 the MD5.
    static std::string Rows(CUpdaterDlg& dialog) {
        auto* list = Control<QTreeWidget>(dialog, "IDC_1003");
        std::string text;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            text += list->topLevelItem(i)->text(0).toStdString() + " " + list->topLevelItem(i)->text(1).toStdString() +
                    "\n";
        }
        return text;
    }
    static void Screenshot(CUpdaterDlg& dialog, const std::string& name) {
        // ARTIFACT_DIR comes from the build. Each page's picture is saved there as NAME.png for
        // inspection.
        fs::create_directories(ARTIFACT_DIR);
        dialog.grab().save(QString::fromStdString(std::string(ARTIFACT_DIR) + "/" + name + ".png"));
    }

    testsupport::TempDir root;
    loopback::HttpServer server{std::chrono::seconds(60)};
    UpdaterEnvironment environment;
    // Optional so WriteBlock can create the writer later, under the block name SetUp chose.
    std::optional<platform::UpdateBlockWriter> block;
    std::vector<std::string> opened;

private:
    // Stays empty when TMPDIR was unset at SetUp, which tells TearDown to unset it again.
    std::optional<std::string> oldTmpDir_;
};

}  // namespace

TEST_F(UpdaterDlgTest, NoWindowUnlessEveryPendingFileIsStaged) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> served;
        const char* brokenPath;  // served with other bytes than listed
    };
    // The cases reuse one fixture, so each Serve replaces the previous list and responses.
    // "content present elsewhere" lists bytes that already exist in the program directory under
    // another path.
    const Case cases[] = {
        // name                         listed and served                 served wrong
        {"empty list", {}, nullptr},
        {"content present elsewhere", {{"bin/tarnwick", "old main"}}, nullptr},
        {"download with another MD5", {{"libquessa.so", "new lib"}}, "libquessa.so"},
    };
    AppFile("tarnwick", "old main", 0755);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.served);
        // Overrides the body after Serve, so the list keeps the MD5 of "new lib" while the
        // download returns other bytes.
        if (c.brokenPath) server.SetResponse(std::string("/2/") + c.brokenPath, HttpResponse::Of(200, "tampered"));
        environment.commandLineAddress = server.Url("/2/md5list.txt");
        CUpdaterDlg dialog(environment);
        EXPECT_FALSE(dialog.OnInitDialog());
        EXPECT_FALSE(dialog.isVisible());
    }
    // None of the cases may touch the existing program file.
    EXPECT_EQ(root.ReadFile("app/tarnwick"), "old main");
}

// An unknown program directory (its own path unreadable) must not make
// every listed file pending for "/": the updater ends before asking.
TEST_F(UpdaterDlgTest, NoWindowWithoutAProgramDirectory) {
    Serve({{"libquessa.so", "new lib"}});
    WriteBlock();
    // A cleared appDir stands for a program directory that cannot be found.
    environment.appDir.clear();
    CUpdaterDlg dialog(environment);
    EXPECT_FALSE(dialog.OnInitDialog());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.check().pendingFiles().empty());
    // No request reached the server: the dialog gives up before fetching the list.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(UpdaterDlgTest, ListPageNextAndSuccessPage) {
    AppFile("tarnwick", "old main", 0755);
    AppFile("libquessa.so", "old lib", 0755);
    // Served in the order lib, doc, Alpha, but the rows below come back sorted by path. tarnwick
    // is on disk and not served, so it is not listed.
    Serve({{"libquessa.so", "new lib"}, {"doc/说明.txt", "新的说明"}, {"Alpha.txt", "a"}});
    WriteBlock();
    CUpdaterDlg dialog(environment);
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.show();

    EXPECT_EQ(dialog.windowTitle().toStdString(), "Veltram -在线升级程序");
    // DluRect converts dialog units to pixels, so size and geometry are checked in the units of
    // the dialog layout.
    EXPECT_EQ(dialog.size(), shell::DluRect(0, 0, 277, 185).size());
    EXPECT_EQ(Control(dialog, "IDC_1003")->geometry(), shell::DluRect(88, 31, 182, 84));
    EXPECT_EQ(Shown(dialog), "1003 1004 1005 1006 1007 ");
    EXPECT_EQ(Rows(dialog), "Alpha.txt " + Md5Of("a") + "\ndoc/说明.txt " + Md5Of("新的说明") + "\nlibquessa.so " +
                                Md5Of("new lib") + "\n");
    EXPECT_EQ(Control<QPushButton>(dialog, "IDOK")->text().toStdString(), "下一步(&N) >");

    // The separator along the bottom of 1000's rectangle, the side picture from the corner.
    const QImage shot = dialog.grab().toImage();
    const QRect line = shell::DluRect(7, 152, 263, 8);
    // Samples the bottom row of the separator rectangle at its horizontal centre.
    EXPECT_EQ(shot.pixelColor(line.center().x(), line.bottom()), QColor(164, 164, 164));
    // Compares one pixel of the dialog with the same pixel of the resource picture, which is drawn
    // from the top-left corner.
    EXPECT_EQ(shot.pixelColor(60, 120), QImage(":/updater/129.png").pixelColor(60, 120));
    Screenshot(dialog, "updater-list-page");

    QTest::mouseClick(Control<QPushButton>(dialog, "IDOK"), Qt::LeftButton);
    EXPECT_EQ(dialog.page(), UpdaterPage::Success);
    EXPECT_TRUE(dialog.isVisible());
    // Not started by the main program: no restart box.
    EXPECT_EQ(Shown(dialog), "1008 1009 ");
    EXPECT_FALSE(Control<QCheckBox>(dialog, "IDC_1010")->isChecked());
    EXPECT_EQ(Control<QPushButton>(dialog, "IDOK")->text().toStdString(), "完成");
    EXPECT_FALSE(Control(dialog, "IDCANCEL")->isEnabled());
    EXPECT_EQ(root.ReadFile("app/libquessa.so"), "new lib");
    EXPECT_EQ(root.ReadFile("app/doc/说明.txt"), "新的说明");
    // Masking with perms::all compares only the permission bits: the replaced file keeps the old
    // file's 0755.
    EXPECT_EQ(fs::status(root / "app/libquessa.so").permissions() & fs::perms::all, fs::perms(0755));
    // No backup copy of the replaced file remains after success.
    EXPECT_FALSE(fs::exists(root / "app/libquessa.so.oldfile"));
    Screenshot(dialog, "updater-success-page");

    QTest::mouseClick(Control<QPushButton>(dialog, "IDOK"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdaterDlgTest, CopyFailureShowsTheFailurePageAndOpensTheAddress) {
    // A plain file named plugins blocks the folder that plugins/extra.so needs, so that copy
    // fails.
    AppFile("plugins", "a file where a folder must be");
    AppFile("libquessa.so", "old lib", 0755);
    Serve({{"plugins/extra.so", "extra"}, {"libquessa.so", "new lib"}});
    WriteBlock("\r\nerr_msg=请稍后再试，或<a href=\"x\">联系客服</a>。");
    CUpdaterDlg dialog(environment);
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.show();

    // Return triggers the default button, which is IDOK on the list page.
    QTest::keyClick(&dialog, Qt::Key_Return);  // the default button
    EXPECT_EQ(dialog.page(), UpdaterPage::Failure);
    EXPECT_EQ(Shown(dialog), "1011 1012 1013 ");
    // The block's text shows as it stands, markup and all.
    auto* second = Control<QLabel>(dialog, "IDC_1012");
    EXPECT_EQ(second->text().toStdString(), "请稍后再试，或<a href=\"x\">联系客服</a>。");
    // Either plain text, or auto text that Qt would not take as rich text; both show the anchor
    // markup literally.
    EXPECT_TRUE(second->textFormat() == Qt::PlainText ||
                (second->textFormat() == Qt::AutoText && !Qt::mightBeRichText(second->text())));
    // The box for opening the address starts checked on the failure page.
    EXPECT_TRUE(Control<QCheckBox>(dialog, "IDC_1013")->isChecked());
    EXPECT_EQ(Control<QPushButton>(dialog, "IDOK")->text().toStdString(), "确定");
    EXPECT_EQ(root.ReadFile("app/plugins"), "a file where a folder must be");
    // The other file is still replaced even though the update as a whole failed.
    EXPECT_EQ(root.ReadFile("app/libquessa.so"), "new lib");
    Screenshot(dialog, "updater-failure-page");

    QTest::mouseClick(Control<QPushButton>(dialog, "IDOK"), Qt::LeftButton);
    // Pressing OK with the box checked opens the block's failure address exactly once.
    EXPECT_EQ(opened, std::vector<std::string>{server.Url("/setup2.rar")});
}

TEST_F(UpdaterDlgTest, CancelOrClosingDoesNothing) {
    AppFile("libquessa.so", "old lib", 0755);
    Serve({{"plugins/extra.so", "extra"}, {"libquessa.so", "new lib"}});
    // No block is written here, so the dialog gets the list address only from commandLineAddress.
    environment.commandLineAddress = server.Url("/2/md5list.txt");
    {
        SCOPED_TRACE("cancel on the list page");
        CUpdaterDlg dialog(environment);
        ASSERT_TRUE(dialog.OnInitDialog());
        dialog.show();
        QTest::mouseClick(Control<QPushButton>(dialog, "IDCANCEL"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(root.ReadFile("app/libquessa.so"), "old lib");
    }
    {
        SCOPED_TRACE("closing the failure page");
        // Adds the blocking plugins file only now, so pressing OK on the list page leads to the
        // failure page.
        AppFile("plugins", "file");
        CUpdaterDlg dialog(environment);
        ASSERT_TRUE(dialog.OnInitDialog());
        dialog.show();
        QTest::mouseClick(Control<QPushButton>(dialog, "IDOK"), Qt::LeftButton);
        ASSERT_EQ(dialog.page(), UpdaterPage::Failure);
        dialog.close();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // Closing the window, unlike OK, opens nothing, even with the website box checked.
        EXPECT_TRUE(opened.empty());
    }
}
