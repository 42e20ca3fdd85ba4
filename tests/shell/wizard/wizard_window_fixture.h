// Window tests of the wizard: an application object, the fixture stock with
// a search depth of 10, a recording message service, and helpers to find
// controls by their resource names and to keep screenshots.
#pragma once

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>

#include "core/data/data_center.h"
#include "core/data/program_data.h"
#include "shell/wizard/platform_dlg.h"
#include "shell/wizard/report_page.h"
#include "shell/wizard/skynet_page.h"
#include "shell/wizard/time_range_page.h"
#include "tests/core/wizard/wizard_data_fixture.h"

namespace wizardtest {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "wizard_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

template <class T = QWidget>
T* Control(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline void Click(QWidget* parent, const char* name) {
    if (auto* button = Control<QPushButton>(parent, name)) QTest::mouseClick(button, Qt::LeftButton);
}

inline std::string Str(const QString& s) { return s.toStdString(); }

inline void SaveScreenshot(QWidget* widget, const char* name) {
    widget->grab().save(QStringLiteral(TW_ARTEFACT_DIR "/%1.png").arg(QString::fromLatin1(name)));
}

class WizardWindowTest : public WizardDataTest {
protected:
    void SetUp() override {
        WizardDataTest::SetUp();
        App();
        g_DataCenter.Context().evolutionSteps = 10;
    }
    void TearDown() override {
        wizard.reset();
        WizardDataTest::TearDown();
    }

    // The wizard as the view builds it, shown without a modal loop.
    void OpenWizard(std::string note = {}) {
        wizard = std::make_unique<CPlatformDlg>(nullptr);
        timeRange = new CTimeRangePage;
        skynet = new CTheSkynetPage;
        report = new CTheReportPage(std::move(note));
        wizard->AddPage(timeRange);
        wizard->AddPage(skynet);
        wizard->AddPage(report);
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    }

    QPushButton* Button(const char* name) { return Control<QPushButton>(wizard.get(), name); }
    void Click(const char* name) { wizardtest::Click(wizard.get(), name); }

    // Waits for the running search to end; the worker only moves on while
    // the event loop hands it its reports.
    void WaitForDone() {
        if (g_DataCenter.Context().running == 0) return;
        QSignalSpy done(skynet, &CTheSkynetPage::EvolutionDone);
        ASSERT_TRUE(done.wait(120000));
    }

    // Opens the wizard, runs one search to its end and moves to the report.
    void RunToReport(std::string note = {}) {
        OpenWizard(std::move(note));
        Click("IDC_12324");
        WaitForDone();
        Click("IDC_12324");
        ASSERT_EQ(wizard->CurrentIndex(), 2);
    }

    std::unique_ptr<CPlatformDlg> wizard;
    CTimeRangePage* timeRange = nullptr;
    CTheSkynetPage* skynet = nullptr;
    CTheReportPage* report = nullptr;
};

}  // namespace wizardtest
