/*
 * Window tests that drive the whole wizard as the fixture builds it: the time-range page, the
 * search page whose worker thread reports back through the event loop, and the report page that
 * saves the rule into SECRET and TRADELOG. Tests press the wizard's buttons by resource name,
 * answer its questions through the scripted message service, and check page drawing by grabbing
 * images and matching pixels within a small tolerance. Tests that end or drop the wizard mid-run
 * then wait for the worker count to reach zero before moving on.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

#include "core/data/database.h"
#include "core/wizard/report_texts.h"
#include "core/wizard/search_progress.h"
#include "core/wizard/strategy_save.h"
#include "core/wizard/time_range.h"
#include "exchange/sync/worker_launcher.h"
#include "shell/wizard/busy_progress_ctrl.h"
#include "shell/wizard/hyper_edit.h"
#include "shell/wizard/wizard_launch.h"
#include "tests/shell/wizard/wizard_window_fixture.h"

namespace {

using namespace wizardtest;
using platform::MessageAnswer;
using testsupport::QueryLines;

// Shown for each attempt to leave the search page while a run is on.
constexpr char kRunningRefusal[] = "正在生成操盘策略，请先结束生成过程！";

// Integer alpha blend per channel, truncating: over 78, alpha 128, under 247 gives (78·128 +
// 247·127) / 255 = 162, which is how a half-transparent shade is expected to land on what lies
// under it.
QRgb Blend(QRgb over, int alpha, QRgb under) {
    auto mix = [&](int a, int b) { return (a * alpha + b * (255 - alpha)) / 255; };
    return qRgb(mix(qRed(over), qRed(under)), mix(qGreen(over), qGreen(under)), mix(qBlue(over), qBlue(under)));
}

::testing::AssertionResult Near(QRgb got, QRgb want) {
    // Sum of the three channel differences, alpha ignored; up to 6 passes so rounding in drawing
    // and blending does not fail a check.
    const int d =
        std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) + std::abs(qBlue(got) - qBlue(want));
    if (d <= 6) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "got " << got << " want " << want;
}

// Whether any pixel of the rows [top, bottom) of the image has the colour.
bool RowsHold(const QImage& image, int top, int bottom, QRgb colour) {
    // Rows are clamped to the image so callers may pass band bounds past its edges; every column
    // of each row is scanned.
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Near(image.pixel(x, y), colour)) return true;
    return false;
}

class WizardTest : public WizardWindowTest {};

TEST_F(WizardTest, TimeRangePageShowsTheIntervalAndItsChart) {
    // 300 bars with 250 days asked leave the first 50 out, so training starts at dates[50];
    // verification gets no days of its own and starts on the last day.
    LoadBars(300, 20191101);
    g_DataCenter.Context().evolutionDays = 250;
    OpenWizard();
    ASSERT_EQ(wizard->CurrentIndex(), 0);
    // On the first page only Next and Cancel are usable.
    EXPECT_FALSE(Button("IDC_12323")->isEnabled());
    EXPECT_TRUE(Button("IDC_12324")->isEnabled());
    EXPECT_FALSE(Button("IDC_12325")->isEnabled());
    EXPECT_TRUE(Button("IDCANCEL")->isEnabled());

    const auto& dates = g_DataCenter.Dates();
    const StrategyContext& c = g_DataCenter.Context();
    EXPECT_EQ(c.trainingFirstDay, dates[50]);
    EXPECT_EQ(c.trainingLastDay, dates.back());
    EXPECT_EQ(c.verificationFirstDay, dates.back());
    EXPECT_EQ(Str(Control<QLabel>(timeRange, "IDC_1044")->text()),
              wizard::FormatIntervalText({dates[50], dates.back(), 0, 0}));
    // The depth of 10 comes from the fixture's SetUp.
    EXPECT_EQ(Str(Control<QLabel>(timeRange, "IDC_1061")->text()), "最大策略搜索深度：10");

    const QImage page = timeRange->grab().toImage();
    SaveScreenshot(wizard.get(), "wizard_time_range");
    const QRect r = timeRange->ChartRect();
    const QRgb background = qRgb(247, 246, 175);
    // The shades cover the frame but for its right and bottom edges.
    EXPECT_TRUE(Near(page.pixel(r.bottomRight()), qRgb(105, 105, 105)));
    EXPECT_TRUE(Near(page.pixel(r.topLeft()), qRgb(169, 169, 169)));  // the training part's left edge
    // A third of the way down, beside the right edge, the lighter shade lies half-transparent over
    // the chart background.
    EXPECT_TRUE(Near(page.pixel(r.right() - 1, r.top() + r.height() / 3), Blend(qRgb(155, 214, 163), 128, background)));
    // Below the curve's lowest point (bottom margin 15) inside the training part.
    EXPECT_TRUE(Near(page.pixel(r.left() + r.width() / 2, r.bottom() - 5), Blend(qRgb(78, 130, 100), 128, background)));
    // The interval runs over a new year: a dark red year line and label,
    // under the training shade.
    EXPECT_TRUE(RowsHold(page.copy(r), 0, r.height(), Blend(qRgb(78, 130, 100), 128, qRgb(139, 0, 0))));
    // Red price curve, under the training shade.
    EXPECT_TRUE(RowsHold(page.copy(r), 0, r.height(), Blend(qRgb(78, 130, 100), 128, qRgb(255, 0, 0))));
}

TEST_F(WizardTest, SearchRunsOnEntryRefusesToLeaveAndStops) {
    LoadBars(300);
    OpenWizard();
    Click("IDC_12324");
    ASSERT_EQ(wizard->CurrentIndex(), 1);
    const StrategyContext& c = g_DataCenter.Context();
    auto* startStop = Control<QPushButton>(skynet, "IDC_1020");
    auto* busy = Control<CKCBusyProgressCtrl>(skynet, "IDC_1021");
    // The worker waits at its first report until the event loop runs.
    EXPECT_EQ(c.running, 1);
    EXPECT_EQ(Str(startStop->text()), "结束生成");
    EXPECT_TRUE(busy->IsRunning());
    EXPECT_TRUE(Button("IDC_12323")->isEnabled());

    // Back, Next and Cancel each show the refusal once and leave the wizard on the search page.
    for (const char* button : {"IDC_12323", "IDC_12324", "IDCANCEL"}) {
        SCOPED_TRACE(button);
        messages.Clear();
        Click(button);
        EXPECT_EQ(messages.ShownTexts(), std::vector<std::string>{kRunningRefusal});
        EXPECT_EQ(wizard->CurrentIndex(), 1);
        EXPECT_TRUE(wizard->isVisible());
    }
    messages.Clear();
    // Escape and a close request are refused the same way, and the wizard stays visible.
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    EXPECT_EQ(messages.ShownTexts(), std::vector<std::string>{kRunningRefusal});
    wizard->close();
    EXPECT_TRUE(wizard->isVisible());

    // Waiting runs the event loop, so the worker delivers a report and moves on.
    QSignalSpy progressed(skynet, &CTheSkynetPage::EvolutionProgressed);
    ASSERT_TRUE(progressed.wait(60000));
    // The worker waits at its next report while nothing handles events.
    SaveScreenshot(wizard.get(), "wizard_search_running");
    // Stop clears keepRunning; the button shows its ending text and stays disabled until the done
    // signal.
    QTest::mouseClick(startStop, Qt::LeftButton);
    EXPECT_FALSE(startStop->isEnabled());
    EXPECT_EQ(Str(startStop->text()), "结束中...");
    EXPECT_FALSE(c.keepRunning);
    WaitForDone();

    EXPECT_EQ(c.running, 0);
    EXPECT_TRUE(startStop->isEnabled());
    EXPECT_EQ(Str(startStop->text()), "生成策略");
    EXPECT_FALSE(busy->IsRunning());
    EXPECT_EQ(busy->Pos(), 9);
    const std::string status = Str(Control<QLabel>(skynet, "IDC_1022")->text());
    // The status is built by SearchStatusText from the run's progress, so its wording is checked
    // in one place.
    EXPECT_EQ(status, wizard::SearchStatusText("000001", g_DataCenter.Name(), c.progress.size(), 0, false));
    // Going back and forth starts no second run.
    Click("IDC_12323");
    Click("IDC_12324");
    EXPECT_EQ(c.running, 0);
    // The worker unwinds after its done report and is not waited for there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return skynet->IsWorkerFinished(); }, 10000));
}

TEST_F(WizardTest, FinishedSearchDrawsItsBands) {
    LoadBars(300);
    OpenWizard();
    Click("IDC_12324");
    WaitForDone();
    const StrategyContext& c = g_DataCenter.Context();
    ASSERT_FALSE(c.progress.empty());
    // The chart has one slot more than the generations recorded in progress.
    EXPECT_EQ(skynet->GenerationSlots(), static_cast<int>(c.progress.size()) + 1);
    const std::string status = Str(Control<QLabel>(skynet, "IDC_1022")->text());
    EXPECT_NE(status.find("生成完毕 - 共优选["), std::string::npos) << status;

    const QImage page = skynet->grab().toImage();
    SaveScreenshot(wizard.get(), "wizard_search_done");
    const QImage chart = page.copy(skynet->ChartRect());
    // Band bounds follow the golden ratio: with h 200, band2Top is int(76.4) = 76 and band3Top is
    // 76 + int(200 · 0.381924) = 152; each band is checked from one row below its top.
    const int h = chart.height() - 1;
    const int band2Top = static_cast<int>(h * 0.382f);
    const int band3Top = band2Top + static_cast<int>(h * 0.618f * 0.618f);
    // The top band's red may be drawn plain or under the training shade, so either colour passes.
    EXPECT_TRUE(RowsHold(chart, 1, band2Top, qRgb(255, 0, 0)) ||
                RowsHold(chart, 1, band2Top, Blend(qRgb(78, 130, 100), 128, qRgb(255, 0, 0))));
    EXPECT_TRUE(RowsHold(chart, band2Top + 1, band3Top, qRgb(28, 33, 26)));
    EXPECT_TRUE(RowsHold(chart, band3Top + 1, h, qRgb(214, 40, 34)));
    // The chart's top-left pixel is the frame's dark edge.
    EXPECT_TRUE(Near(chart.pixel(0, 0), qRgb(105, 105, 105)));
}

TEST_F(WizardTest, ReportPageShowsTheRuleAndSavesIt) {
    LoadBars(300);
    RunToReport("http://shop.example/buy");
    SaveScreenshot(wizard.get(), "wizard_report");
    // On the report page Next is disabled and Finish enabled.
    EXPECT_FALSE(Button("IDC_12324")->isEnabled());
    EXPECT_TRUE(Button("IDC_12325")->isEnabled());

    auto* reportEdit = Control<QPlainTextEdit>(report, "IDC_1001");
    auto* list = Control<QTableWidget>(report, "IDC_1000");
    auto* strategy = Control<CHyperEdit>(report, "IDC_1002");
    auto* tabs = Control<QTabBar>(report, "IDC_1027");
    const std::string shown = Str(reportEdit->toPlainText());
    // Only the part before the verification heading is fixed; the lines after it depend on the
    // run.
    EXPECT_EQ(shown.substr(0, shown.find("验证区间")),
              "=========操盘策略生成报告=========\n\n生成对象: 000001 " + g_DataCenter.Name() + "\n");
    EXPECT_TRUE(reportEdit->isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(strategy->isVisible());

    const StrategyContext& c = g_DataCenter.Context();
    // Tabs are switched by clicking their centres, so the tab bar's own click handling is used.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_TRUE(list->isVisible() && list->isEnabled());
    EXPECT_FALSE(reportEdit->isVisible() || reportEdit->isEnabled());
    EXPECT_EQ(list->rowCount(), static_cast<int>(c.trades.size()));
    SaveScreenshot(wizard.get(), "wizard_report_trades");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_TRUE(strategy->isVisible());
    SaveScreenshot(wizard.get(), "wizard_report_strategy");

    // The strategy text: engine header, then three genes of 23 letters.
    const std::string& text = report->StrategyText();
    EXPECT_EQ(text.rfind("引擎版本\r\n◎Velmora≡1≡1≡0≡6◎", 0), 0u) << text;
    std::size_t genes = 0;
    // Each "\r\n◎" after the password heading opens one gene whose length runs to the next "◎";
    // begin adds the marker's byte size because "◎" takes several bytes in UTF-8.
    for (std::size_t at = text.find("\r\n◎", text.find("操盘密码")); at != std::string::npos;
         at = text.find("\r\n◎", at + 1)) {
        const std::size_t begin = at + std::string("\r\n◎").size();
        EXPECT_EQ(text.find("◎", begin) - begin, 23u);
        ++genes;
    }
    EXPECT_EQ(genes, 3u);
    EXPECT_EQ(strategy->Text(), wizard::StrategyTextWithNote(text, "http://shop.example/buy"));

    Click("IDC_1026");
    // Saving disables its button and counts one save both overall and in the wizard.
    EXPECT_FALSE(Button("IDC_1026")->isEnabled());
    EXPECT_EQ(c.saved, 1);
    EXPECT_EQ(c.savedInWizard, 1);
    const auto bs = QueryLines(g_Database, "SELECT BS FROM TRADELOG ORDER BY DDATE");
    ASSERT_EQ(bs.size(), c.trades.size());
    // Trades are stored in date order, alternating buy (0) and sell (1) from a buy.
    for (std::size_t i = 0; i < bs.size(); ++i) EXPECT_EQ(bs[i], i % 2 == 0 ? "0" : "1") << i;
    const auto secret = QueryLines(g_Database, "SELECT NUMS, LENG, length(GENE), UDAY, INDI, DBGN, DEND FROM SECRET");
    const auto& dates = g_DataCenter.Dates();
    // One SECRET row: 3 genes of 23, the last day, the signal text, then the first and last loaded
    // days.
    EXPECT_EQ(secret,
              std::vector<std::string>{"3|23|138|" + std::to_string(dates.back()) + "|" + g_DataCenter.GetSignalText() +
                                       "|" + std::to_string(dates.front()) + "|" + std::to_string(dates.back())});
    // CRPT joins the report and the strategy text with three line breaks.
    EXPECT_EQ(QueryLines(g_Database, "SELECT CRPT FROM SECRET"),
              std::vector<std::string>{report->ReportText() + "\r\n\r\n\r\n" + text});

    // Saved: a cancel asks nothing.
    messages.Clear();
    // After a save, Cancel closes without a question.
    Click("IDCANCEL");
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_FALSE(wizard->isVisible());
}

TEST_F(WizardTest, UnsavedRuleAsksBeforeCancelAndFinishSaves) {
    LoadBars(300);
    RunToReport();
    // Answering No to the unsaved question keeps the wizard open.
    messages.Script({MessageAnswer::No});
    Click("IDCANCEL");
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, "生成的操盘策略没有保存，仍然要取消吗？");
    EXPECT_EQ(messages.Shown()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(wizard->isVisible());

    // Finish saves the rule itself and closes with kWizardFinishId, leaving one SECRET row.
    Click("IDC_12325");
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), kWizardFinishId);
    EXPECT_EQ(g_DataCenter.Context().savedInWizard, 1);
    EXPECT_EQ(QueryLines(g_Database, "SELECT COUNT(*) FROM SECRET"), std::vector<std::string>{"1"});
}

TEST_F(WizardTest, FailedSaveShowsTheMessageAndKeepsTheButton) {
    LoadBars(300);
    RunToReport();
    // The trigger aborts any update of GENE, so the save fails once it reaches SECRET.
    ASSERT_TRUE(
        g_Database.Exec("CREATE TRIGGER fail BEFORE UPDATE OF GENE ON SECRET BEGIN SELECT RAISE(ABORT, 'full'); END"));
    Click("IDC_1026");
    EXPECT_EQ(messages.ShownTexts(), std::vector<std::string>{wizard::kSaveFailedText});
    EXPECT_TRUE(Button("IDC_1026")->isEnabled());
    EXPECT_EQ(g_DataCenter.Context().saved, 0);
    // No trade rows remain from the failed save.
    EXPECT_EQ(QueryLines(g_Database, "SELECT COUNT(*) FROM TRADELOG"), std::vector<std::string>{"0"});
    // Cancel asks again; Yes closes.
    messages.Clear();
    // Still unsaved, so Cancel asks again; Yes closes with Rejected.
    messages.Script({MessageAnswer::Yes});
    Click("IDCANCEL");
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
}

TEST_F(WizardTest, StocksWithoutCasesRunWithoutHarm) {
    struct Case {
        const char* name;
        int bars;
        int days;
        const char* interval;
    };
    // One loaded day with one day asked, and a stock with no loaded days at all, whose interval
    // label shows the no-data text.
    const Case cases[] = {
        {"one loaded day, one day asked", 1, 1, "2020-01-01 - 2020-01-01"},
        {"no loaded day", 0, 960, "无日线数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bars > 0)
            LoadBars(c.bars);
        else
            ASSERT_TRUE(g_DataCenter.LoadStock("000002", "SZ"));
        ASSERT_EQ(g_DataCenter.Dates().size(), static_cast<std::size_t>(c.bars));
        g_DataCenter.Context().evolutionDays = c.days;
        OpenWizard();
        EXPECT_EQ(Str(Control<QLabel>(timeRange, "IDC_1044")->text()), c.interval);
        if (c.bars == 0) SaveScreenshot(wizard.get(), "wizard_time_range_no_days");
        Click("IDC_12324");
        WaitForDone();
        // Grabbing paints the page, so drawing with one or no days is run as well.
        skynet->grab();
        Click("IDC_12324");
        // Next may not reach the report after such a run, so the report page is painted only when
        // it is current.
        if (wizard->CurrentIndex() == 2) report->grab();
        // A Yes is scripted in case reject asks about an unsaved rule; the reset drops this wizard
        // before the next case builds its own.
        messages.Script({MessageAnswer::Yes});
        wizard->reject();
        wizard.reset();
    }
}

TEST_F(WizardTest, ClosingDuringARunStopsAndJoinsTheWorker) {
    LoadBars(300);
    OpenWizard();
    Click("IDC_12324");
    ASSERT_EQ(g_DataCenter.Context().running, 1);
    // The worker waits at its first report; the page goes away meanwhile
    // (the program exits under the modal wizard).
    wizard.reset();
    const StrategyContext& c = g_DataCenter.Context();
    // Dropping the page leaves the context's window pointer expired, the run count at zero and
    // keepRunning cleared.
    EXPECT_TRUE(c.notifyWindow.expired());
    EXPECT_EQ(c.running, 0);
    EXPECT_FALSE(c.keepRunning);
    // No deadlock above, and the worker's thread ends by itself.
    EXPECT_TRUE(QTest::qWaitFor([] { return exchange::Workers().RunningCount() == 0; }, 10000));
}

// Whether the label shows its text as written, mark-up and all, as QLabel
// decides it.
bool ShowsLiterally(const QLabel* label) {
    // With AutoText, QLabel draws mark-up only when mightBeRichText says so.
    return label->textFormat() == Qt::PlainText ||
           (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// The stock's name comes from the server's code list: mark-up in it is
// part of the name, never drawn or fetched.
TEST_F(WizardTest, SearchStatusShowsTheStockNameAsWritten) {
    struct Case {
        const char* code;
        const char* name;
    };
    const Case cases[] = {
        // code     name from the code list
        {"600001", "<b>平安</b>银行"},
        {"600002", "<img src=x>"},
    };
    for (const Case& c : cases) {
        testsupport::AddDailyBars("SS", c.code, testsupport::MakeBarLines(60, 20200101));
        // Names holding mark-up go into STOCKCODE as bound values, and LoadCodeList reads them
        // back into the data center.
        ASSERT_TRUE(
            g_Database.Run("INSERT INTO STOCKCODE (DDATE, MARKET, CODE, ABBR, PINYIN, PTYPE) "
                           "VALUES (1, 'SS', ?, ?, 'PAYH', 1)",
                           {std::string(c.code), std::string(c.name)}));
    }
    g_DataCenter.LoadCodeList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(g_DataCenter.LoadStock(c.code, "SS"));
        ASSERT_EQ(g_DataCenter.Name(), c.name);
        OpenWizard();
        Click("IDC_12324");
        const auto* status = Control<QLabel>(skynet, "IDC_1022");
        ASSERT_NE(status, nullptr);
        const std::string shown = Str(status->text());
        // The status starts with the code and the name exactly as stored.
        EXPECT_EQ(shown.rfind(std::string(c.code) + " " + c.name + " ", 0), 0u) << shown;
        EXPECT_TRUE(ShowsLiterally(status));
        wizard.reset();  // stops the run and waits for the worker
        EXPECT_TRUE(QTest::qWaitFor([] { return exchange::Workers().RunningCount() == 0; }, 10000));
    }
}

// What the view does around the wizard: keep the signal series, run the
// wizard, put the series back unless a rule was saved.
TEST_F(WizardTest, CancelledFromTheViewLeavesTheSignalsAsTheyWere) {
    LoadBars(300);
    // All ones, one per day, so any replay by the run changes the series.
    const std::vector<int> before(g_DataCenter.Dates().size(), 1);
    g_DataCenter.SetSignals(before);
    // The scripted Yes answers the unsaved question raised by Cancel.
    messages.Script({MessageAnswer::Yes});
    std::vector<int> afterRun;
    // Runs once the modal loop of RunPlatformDialog is going, when the wizard is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CPlatformDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* page = qobject_cast<CTheSkynetPage*>(dialog->Page(1));
        QObject::connect(page, &CTheSkynetPage::EvolutionDone, dialog, [&, dialog] {
            // The clicks wait one more turn of the loop, so the page finishes handling
            // EvolutionDone before Next and Cancel are pressed.
            QTimer::singleShot(0, dialog, [&, dialog] {
                afterRun = g_DataCenter.Signals();
                wizardtest::Click(dialog, "IDC_12324");
                wizardtest::Click(dialog, "IDCANCEL");
            });
        });
        // Next starts the search on page 1.
        wizardtest::Click(dialog, "IDC_12324");
    });
    const std::vector<int> copy = g_DataCenter.Signals();
    // Blocks until the wizard closes; false means no rule was saved, so the series is put back as
    // the view does.
    const bool saved = wizard::RunPlatformDialog(nullptr, "");
    if (!saved) g_DataCenter.SetSignals(copy);

    EXPECT_FALSE(saved);
    EXPECT_EQ(messages.ShownTexts(), std::vector<std::string>{"生成的操盘策略没有保存，仍然要取消吗？"});
    EXPECT_NE(afterRun, before);  // the run replayed its rule into the series
    EXPECT_EQ(g_DataCenter.Signals(), before);
}

TEST_F(WizardTest, LinksOpenOnlyWebAddressesOfTheText) {
    CHyperEdit edit;
    std::vector<std::string> opened;
    edit.SetLinkOpener([&](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    edit.SetText("请点击链接购买服务： http://shop.example/a?b=1\r\n<b>file:///etc/passwd</b>");
    // Line breaks show as \n and the mark-up stays literal text.
    EXPECT_EQ(Str(edit.toPlainText()), "请点击链接购买服务： http://shop.example/a?b=1\n<b>file:///etc/passwd</b>");
    EXPECT_TRUE(edit.OpenLink("http://shop.example/a?b=1"));
    // Only the web address present in the text reaches the opener; the file address and an address
    // absent from the text are refused without calling it.
    EXPECT_FALSE(edit.OpenLink("file:///etc/passwd"));
    EXPECT_FALSE(edit.OpenLink("http://elsewhere.example/"));
    EXPECT_EQ(opened, std::vector<std::string>{"http://shop.example/a?b=1"});
}

}  // namespace
