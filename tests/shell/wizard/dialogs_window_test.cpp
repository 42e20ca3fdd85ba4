/*
 * Window tests of two dialogs on the shared wizard fixture: the report viewer, filled by SetReport
 * from a stored report and TRADELOG rows, and the run-parameter dialog, which shows the strategy
 * context and on OK writes seven APPSET rows and the context back. Each test builds a dialog,
 * waits until it is shown, acts through simulated keys and clicks, then checks widget texts,
 * recorded messages, the context and the stored rows.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>

#include "core/data/settings.h"
#include "core/wizard/report_texts.h"
#include "core/wizard/run_parameter_store.h"
#include "platform/c_numbers.h"
#include "shell/wizard/charge_edit.h"
#include "shell/wizard/hyper_edit.h"
#include "shell/wizard/property_dlg.h"
#include "shell/wizard/report_dlg.h"
#include "tests/shell/wizard/wizard_window_fixture.h"

namespace {

using namespace wizardtest;
using testsupport::QueryLines;

class ReportDialogTest : public WizardWindowTest {};

// Flattens the table into one string per row, cells joined by '|'; an empty or missing cell still
// gets its separator, so a trade without profit ends in "|", as in "2009-01-05|买|1.234|".
std::vector<std::string> ListRows(QTableWidget* list) {
    std::vector<std::string> rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        std::string line;
        for (int c = 0; c < list->columnCount(); ++c) {
            if (c > 0) line += '|';
            if (auto* item = list->item(r, c)) line += Str(item->text());
        }
        rows.push_back(line);
    }
    return rows;
}

TEST_F(ReportDialogTest, ShowsTheStoredReportTradesAndStrategyPart) {
    testsupport::AddStockCodes("SZ 150001 基金甲 JJJ 12\n");
    // Both rows carry the current version number, since trades of another version are not listed,
    // as the next test checks with version 1000.
    const std::string v = std::to_string(data::GetVersionNumber());
    ASSERT_TRUE(g_Database.Exec("INSERT INTO TRADELOG VALUES ('SZ', '150001', " + v + ", 20090105, 0, 1.2344, 0)"));
    ASSERT_TRUE(g_Database.Exec("INSERT INTO TRADELOG VALUES ('SZ', '150001', " + v + ", 20090210, 1, 1.5, 21.5)"));
    // StrategyPart is expected to be the text from the engine header to the end, while the report
    // tab shows the whole text.
    const std::string report =
        "=========操盘策略生成报告=========\r\n\r\n累计盈利: 21.50 %\r\n\r\n\r\n"
        "引擎版本\r\n◎Velmora≡1≡1≡0≡6◎\r\n\r\n操盘密码\r\n◎abc◎";

    // The second argument is the address that ViewerStrategyText joins to the strategy part for
    // the third tab.
    CReportDlg dialog(nullptr, "https://shop.example/buy");
    dialog.SetReport("SZ", "150001", report);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(Str(dialog.windowTitle()), "策略报告");
    auto* reportEdit = Control<QPlainTextEdit>(&dialog, "IDC_1046");
    auto* list = Control<QTableWidget>(&dialog, "IDC_1055");
    auto* strategy = Control<CHyperEdit>(&dialog, "IDC_1047");
    auto* tabs = Control<QTabBar>(&dialog, "IDC_1027");
    // The edit holds ToDisplayText of the stored report rather than the raw text, so both sides go
    // through the same conversion.
    EXPECT_EQ(Str(reportEdit->toPlainText()), Str(ToDisplayText(report)));
    EXPECT_TRUE(reportEdit->isVisible() && reportEdit->isEnabled());
    // Hidden tabs are disabled as well, so only the current tab's control takes input.
    EXPECT_FALSE(list->isVisible() || list->isEnabled() || strategy->isVisible() || strategy->isEnabled());
    SaveScreenshot(&dialog, "report_viewer");

    // Index 1 is the trade list and 2 the strategy text; setCurrentIndex switches them without a
    // click.
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(reportEdit->isVisible());
    // Dates print as yyyy-mm-dd, BS 0 and 1 as the buy and sell words, the price with three
    // decimals (1.2344 gives 1.234), the profit with two, and a zero profit as an empty cell.
    EXPECT_EQ(ListRows(list), (std::vector<std::string>{"2009-01-05|买|1.234|", "2009-02-10|卖|1.500|21.50"}));
    SaveScreenshot(&dialog, "report_viewer_trades");

    tabs->setCurrentIndex(2);
    EXPECT_TRUE(strategy->isVisible());
    EXPECT_EQ(dialog.StrategyPart(), "引擎版本\r\n◎Velmora≡1≡1≡0≡6◎\r\n\r\n操盘密码\r\n◎abc◎");
    EXPECT_EQ(strategy->Text(), wizard::ViewerStrategyText(dialog.StrategyPart(), "https://shop.example/buy"));
    SaveScreenshot(&dialog, "report_viewer_strategy");
}

TEST_F(ReportDialogTest, WithoutTradesOfTheVersionTheListStaysEmpty) {
    // Version 1000 is not the current version number, so no row of this stock is listed.
    ASSERT_TRUE(g_Database.Exec("INSERT INTO TRADELOG VALUES ('SZ', '000001', 1000, 20090105, 0, 9, 0)"));
    CReportDlg dialog(nullptr);
    dialog.SetReport("SZ", "000001", "报告\r\n工具 abc");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(Control<QTableWidget>(&dialog, "IDC_1055")->rowCount(), 0);
    // Without the engine header, the strategy tab is expected to show the text after the report's
    // first line.
    EXPECT_EQ(Control<CHyperEdit>(&dialog, "IDC_1047")->Text(), "工具 abc");
}

class PropertyDialogTest : public WizardWindowTest {
protected:
    // Settings are loaded after the base fixture so g_Settings starts from the table and a later
    // reload can be seen in it.
    void SetUp() override {
        WizardWindowTest::SetUp();
        ASSERT_TRUE(data::LoadSettings());
    }
    // The seven items the dialog writes, as "ITEM|SETS" lines sorted by item, so one comparison
    // covers the whole write.
    static std::vector<std::string> StoredRows() {
        return QueryLines(g_Database,
                          "SELECT ITEM, SETS FROM APPSET WHERE ITEM IN ('MIN_TRADE_NUMS', 'MAX_TRADE_NUMS', "
                          "'EVOLUTE_STEPS', 'EVOLUTE_DAYS', 'MAX_TRADE_LOST', 'BUY_CHARGE', 'SELL_CHARGE') "
                          "ORDER BY ITEM");
    }
    // Focus comes first so a ChargeEdit switches to its open form; Ctrl+A then selects the old
    // text so the typed keys replace it instead of appending.
    static void Type(QWidget* editor, const std::string& text) {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromStdString(text));
    }
};

TEST_F(PropertyDialogTest, ShowsTheContextsValues) {
    StrategyContext& c = g_DataCenter.Context();
    c.evolutionSteps = 50;
    c.buyCharge = 0.001f;
    c.sellCharge = 0.002f;
    CPropertyDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(Str(dialog.windowTitle()), "参数设置");
    // Charges are shown as percentages with two decimals: 0.001 becomes 0.10 and 0.002 becomes
    // 0.20; the depth is shown as held.
    EXPECT_EQ(Str(dialog.DepthItem()->text()), "50");
    EXPECT_EQ(Str(dialog.BuyChargeItem()->text()), "0.10");
    EXPECT_EQ(Str(dialog.SellChargeItem()->text()), "0.20");
    SaveScreenshot(&dialog, "run_parameters");
}

TEST_F(PropertyDialogTest, DepthBelowTenIsRefusedAndTenIsStored) {
    const auto before = StoredRows();
    CPropertyDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A depth of 9 is refused with the message, the dialog stays open and none of the seven rows
    // change.
    Type(dialog.DepthItem(), "9");
    QTest::mouseClick(Control<QPushButton>(&dialog, "IDOK"), Qt::LeftButton);
    EXPECT_EQ(messages.ShownTexts(), std::vector<std::string>{wizard::kSearchDepthRefusal});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(StoredRows(), before);

    Type(dialog.DepthItem(), "30");
    // The typed "0.10" is a percentage, so the stored charge is 0.001, written with six decimals
    // as 0.001000.
    Type(dialog.BuyChargeItem(), "0.10");
    Type(dialog.SellChargeItem(), "0.20");
    QTest::mouseClick(Control<QPushButton>(&dialog, "IDOK"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Items the dialog does not edit are written too, from the values the context holds, so the
    // days, trade counts and loss rows carry the fixture's values.
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"BUY_CHARGE|0.001000", "EVOLUTE_DAYS|480", "EVOLUTE_STEPS|30",
                                                      "MAX_TRADE_LOST|1.000000", "MAX_TRADE_NUMS|250",
                                                      "MIN_TRADE_NUMS|1", "SELL_CHARGE|0.002000"}));
    const StrategyContext& c = g_DataCenter.Context();
    EXPECT_EQ(c.evolutionSteps, 30);
    EXPECT_EQ(c.evolutionDays, 480);
    EXPECT_EQ(c.minTrades, 1);
    EXPECT_EQ(c.maxTrades, 250);
    EXPECT_EQ(c.maxTradeLoss, 1.0f);
    EXPECT_EQ(c.buyCharge, 0.001f);
    EXPECT_EQ(c.sellCharge, 0.002f);
    // The settings were reloaded from the table.
    EXPECT_EQ(g_Settings.Get("EVOLUTE_STEPS"), "30");
    EXPECT_EQ(g_Settings.Get("SELL_CHARGE"), "0.002000");
}

TEST_F(PropertyDialogTest, EscapeChangesNothing) {
    const auto before = StoredRows();
    StrategyContext& c = g_DataCenter.Context();
    c.evolutionSteps = 50;
    CPropertyDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Escape rejects the dialog, so the typed 99 reaches neither the context nor the table.
    Type(dialog.DepthItem(), "99");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(c.evolutionSteps, 50);
    EXPECT_EQ(StoredRows(), before);
}

// The charges are shown with two decimals, but what is stored is the value
// typed, or the one held when the item was left untouched; a text that is
// no finite number leaves the held value.
TEST_F(PropertyDialogTest, ChargesAreStoredAsTypedNotAsShown) {
    enum class End { Tab, Enter, OkButton };
    struct Case {
        std::string typed;
        End end;
        float wantCharge;
        const char* wantRow;
    };
    // The stored charge is a hundredth of the typed percentage: "0.025" gives 0.00025, written as
    // 0.000250; infinity, NaN, the 400-digit values that overflow and a lone minus all keep the
    // held 0.001.
    const Case cases[] = {
        // typed     how the edit ends  stored charge  APPSET row
        {"0.025", End::Tab, 0.00025f, "BUY_CHARGE|0.000250"},
        {"0.025", End::Enter, 0.00025f, "BUY_CHARGE|0.000250"},
        {"0.025", End::OkButton, 0.00025f, "BUY_CHARGE|0.000250"},
        {"0.0015", End::Tab, 0.000015f, "BUY_CHARGE|0.000015"},
        {"0.0015", End::OkButton, 0.000015f, "BUY_CHARGE|0.000015"},
        {"0.03", End::OkButton, 0.0003f, "BUY_CHARGE|0.000300"},
        {"inf", End::OkButton, 0.001f, "BUY_CHARGE|0.001000"},
        {"nan", End::Enter, 0.001f, "BUY_CHARGE|0.001000"},
        {"1" + std::string(400, '0'), End::Tab, 0.001f, "BUY_CHARGE|0.001000"},
        {"-1" + std::string(400, '9'), End::OkButton, 0.001f, "BUY_CHARGE|0.001000"},
        {"-", End::Enter, 0.001f, "BUY_CHARGE|0.001000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.substr(0, 8) + " end " + std::to_string(static_cast<int>(c.end)));
        // Each case starts from the same held charge, since the previous case stored its own.
        g_DataCenter.Context().buyCharge = 0.001f;
        CPropertyDlg dialog;
        dialog.show();
        // Active rather than merely exposed, because the key clicks need the dialog to hold
        // keyboard focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ChargeEdit* buy = dialog.BuyChargeItem();
        Type(buy, c.typed);
        if (c.end == End::Tab) {
            // Leaving by Tab closes the edit, which then shows the charge as a two-decimal
            // percentage: 0.00025 × 100 prints as 0.03, and 0.000015 × 100 as 0.00.
            QTest::keyClick(buy, Qt::Key_Tab);
            EXPECT_EQ(Str(buy->text()), platform::CFormat("%.2f", static_cast<double>(c.wantCharge) * 100.0));
            QTest::mouseClick(Control<QPushButton>(&dialog, "IDOK"), Qt::LeftButton);
        } else if (c.end == End::Enter) {
            // Return in the edit is expected to accept the dialog without pressing OK.
            QTest::keyClick(buy, Qt::Key_Return);
        } else {
            QTest::mouseClick(Control<QPushButton>(&dialog, "IDOK"), Qt::LeftButton);
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(g_DataCenter.Context().buyCharge, c.wantCharge);
        EXPECT_EQ(QueryLines(g_Database, "SELECT ITEM, SETS FROM APPSET WHERE ITEM = 'BUY_CHARGE'"),
                  std::vector<std::string>{c.wantRow});
    }
}

// Charges already held and left untouched (the item visited without typing,
// or not at all) are stored as held, not as their two-decimal display.
TEST_F(PropertyDialogTest, UntouchedChargesKeepTheirHeldValue) {
    StrategyContext& context = g_DataCenter.Context();
    context.buyCharge = 0.00025f;
    context.sellCharge = 0.000015f;
    CPropertyDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The charge edits are found by object names equal to their label texts.
    ChargeEdit* buy = Control<ChargeEdit>(&dialog, "买入交易费率[%]");
    // 0.00025 is 0.025 percent, shown rounded as 0.03; 0.000015 is 0.0015 percent, shown as 0.00.
    EXPECT_EQ(Str(buy->text()), "0.03");
    EXPECT_EQ(Str(Control<ChargeEdit>(&dialog, "卖出交易费率[%]")->text()), "0.00");
    // An open edit shows what would be stored.
    buy->setFocus();
    EXPECT_EQ(Str(buy->text()), "0.025");
    QTest::keyClick(buy, Qt::Key_Tab);
    EXPECT_EQ(Str(buy->text()), "0.03");
    QTest::mouseClick(Control<QPushButton>(&dialog, "IDOK"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The display read 0.03 when OK was pressed, yet the held 0.00025 is kept rather than 0.0003.
    EXPECT_EQ(context.buyCharge, 0.00025f);
    EXPECT_EQ(context.sellCharge, 0.000015f);
    EXPECT_EQ(QueryLines(g_Database,
                         "SELECT ITEM, SETS FROM APPSET WHERE ITEM IN ('BUY_CHARGE', 'SELL_CHARGE') "
                         "ORDER BY ITEM"),
              (std::vector<std::string>{"BUY_CHARGE|0.000250", "SELL_CHARGE|0.000015"}));
}

}  // namespace
