// fennlow for process tests: the real dialog and process layer, with its
// request block's name, a script of clicks and a recording web opener taken
// from the environment. Every step goes as one line to $STUB_LOG.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <sstream>
#include <string>

#include "updater/gui/updater_app.h"

namespace {

void Log(const std::string& line) {
    const char* path = std::getenv("STUB_LOG");
    if (!path) return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    const std::string text = line + "\n";
    (void)::write(fd, text.data(), text.size());
    ::close(fd);
}

std::string Describe(CUpdaterDlg& dialog) {
    switch (dialog.page()) {
        case updater::UpdaterPage::FileList: {
            auto* list = dialog.findChild<QTreeWidget*>("IDC_1003");
            std::string rows;
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                rows += (i ? "," : "") + list->topLevelItem(i)->text(0).toStdString();
            }
            return "fennlow list " + rows;
        }
        case updater::UpdaterPage::Success: {
            auto* box = dialog.findChild<QCheckBox*>("IDC_1010");
            return std::string("fennlow success restart-box=") + (box->isVisible() ? "shown" : "hidden") +
                   " checked=" + (box->isChecked() ? "1" : "0");
        }
        case updater::UpdaterPage::Failure:
            return "fennlow failure";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    UpdaterEnvironment environment = CUpdaterApp::DefaultEnvironment(argc, argv);
    if (const char* block = std::getenv("FENNLOW_TEST_BLOCK")) environment.settings.blockName = block;
    environment.settings.limits.connectTimeoutSeconds = 2;
    environment.settings.limits.lowSpeedSeconds = 2;
    environment.endGrace = std::chrono::milliseconds(2000);
    environment.openAddress = [](const std::string& url) {
        Log("fennlow open " + url);
        return true;
    };

    // FENNLOW_DRIVE: how many times to press the default button.
    const char* drive = std::getenv("FENNLOW_DRIVE");
    const int presses = drive ? std::atoi(drive) : 0;
    bool shown = false;
    CUpdaterApp::RunDialog(environment, [&](CUpdaterDlg& dialog) {
        shown = true;
        for (int i = 0; i < presses && dialog.isVisible(); ++i) {
            Log(Describe(dialog));
            QTest::mouseClick(dialog.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        }
        if (dialog.isVisible()) dialog.reject();
    });
    if (!shown) Log("fennlow no window");
    return 0;
}
