// The updater's one dialog: invisible while the update check runs, then the
// list of staged files, then a success or a failure page.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/parent_process.h"
#include "platform/process_launch.h"
#include "updater/update_check.h"
#include "updater/updater_pages.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// What the dialog takes from outside; the program passes its own, tests
// their private block, server and opener.
struct UpdaterEnvironment {
    updater::UpdateCheckSettings settings;
    std::string commandLineAddress;  // the md5 list address given on the command line, or ""
    std::filesystem::path appDir;    // the directory of the updater's own executable; empty when unknown
    // Hands a download page to the browser; the address is already checked.
    std::function<bool(const std::string&)> openAddress = [](const std::string& url) {
        return platform::OpenWebAddress(url);
    };
    std::chrono::milliseconds endGrace{5000};  // for the main program to end on SIGTERM
};

class CUpdaterDlg : public QDialog {
public:
    explicit CUpdaterDlg(UpdaterEnvironment environment, QWidget* parent = nullptr);

    // The whole update check. True when the dialog is to be shown; false
    // when it ended with the cancel result (nothing pending, or a failure).
    bool OnInitDialog();

    void FillFileList();
    bool ReplaceFiles();
    void ShowFinishPage(bool success);
    void OnOK();

    updater::UpdaterPage page() const { return m_page; }
    const updater::UpdateCheck& check() const { return m_check; }
    const std::string& mainProgramPath() const { return m_mainProgramPath; }

protected:
    void accept() override { OnOK(); }
    void paintEvent(QPaintEvent* event) override;

private:
    bool FindParentProcess();
    QLabel* AddStatic(int id, const char* text, int x, int y, int width, int height, bool visible);
    void UpdateData(bool fromControls);

    UpdaterEnvironment m_environment;
    updater::UpdateCheck m_check;
    platform::ParentProcess m_parent;
    std::string m_mainProgramPath;  // as the kernel gives it, never lowered
    bool m_parentIsMainProgram = false;
    updater::UpdaterPage m_page = updater::UpdaterPage::FileList;
    bool m_runMainProgram = true;
    bool m_visitWebsite = true;
    QIcon m_hIcon;
    QImage m_sidePicture;

    QTreeWidget* m_fileList = nullptr;
    QCheckBox* m_runBox = nullptr;
    QCheckBox* m_visitBox = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QWidget* m_separator = nullptr;
    QWidget* m_pictureFrame = nullptr;
};
