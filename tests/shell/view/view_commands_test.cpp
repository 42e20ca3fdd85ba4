// The view's commands through the frame's actions: indicator selection and
// checks, the trade-signal toggle, the context menu's greying and prompts,
// deleting and adding favourites.
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "core/data/database.h"
#include "shell/view/command_rules.h"
#include "shell/view/home_list_ctrl.h"
#include "tests/shell/view/view_fixture.h"
#include "tests/support/fixture_db.h"

namespace {

using testsupport::QueryLines;
using viewtest::ViewTest;

// The menu's action of that object name.
QAction* MenuAction(QMenu* menu, const char* name) {
    // The action is found by the object name the frame gives it, ID_ followed by the command id.
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name)) return action;
    // ADD_FAILURE marks the test failed but lets it go on, so a static dummy action is returned
    // and the caller's isEnabled() still has an object to call.
    ADD_FAILURE() << "no action " << name;
    static QAction none;
    return &none;
}

// Main-chart indicators exclude each other, and so do sub-chart ones; VOL is the sub-chart
// indicator checked at start.
TEST_F(ViewTest, IndicatorCommandsCheckWhatIsShown) {
    StartView();
    view->SetViewMode(1);
    Trigger(cmd::kMa);
    EXPECT_TRUE(Action(cmd::kMa)->isChecked());
    Trigger(cmd::kBoll);  // replaces MA
    EXPECT_FALSE(Action(cmd::kMa)->isChecked());
    EXPECT_TRUE(Action(cmd::kBoll)->isChecked());

    EXPECT_TRUE(Action(cmd::kVol)->isChecked());
    Trigger(cmd::kMacd);  // one sub-chart indicator at a time
    EXPECT_TRUE(Action(cmd::kMacd)->isChecked());
    EXPECT_FALSE(Action(cmd::kVol)->isChecked());
    EXPECT_FALSE(view->IndicatorPane().IsIndicatorShown("VOL"));

    ASSERT_TRUE(view->IndicatorPane().IsIndicatorShown("BS"));
    // The trade-signal command only shows BS. A second press does not hide it, and the action
    // stays checked.
    Trigger(cmd::kTradeSignals);
    Trigger(cmd::kTradeSignals);  // pressed while shown: stays shown
    EXPECT_TRUE(view->IndicatorPane().IsIndicatorShown("BS"));
    EXPECT_TRUE(Action(cmd::kTradeSignals)->isChecked());
}

TEST_F(ViewTest, IndicatorCommandFromTheHomeListOpensTheChart) {
    StartView();
    ASSERT_EQ(view->Mode(), 0);
    // The tabs are cleared so that only the tab this command asks for is left to compare.
    frame.tabs.clear();
    Trigger(cmd::kRsi);
    EXPECT_EQ(view->Mode(), 1);
    EXPECT_EQ(frame.tabs, (std::vector<int>{1}));
    EXPECT_TRUE(view->IndicatorPane().IsIndicatorShown("RSI"));
    // Zooming from the home list does the same.
    view->SetViewMode(0);
    // Zooming needs the chart, so from the home list it also switches to mode 1.
    Trigger(cmd::kZoomOut);
    EXPECT_EQ(view->Mode(), 1);
    EXPECT_EQ(g_ScreenSet.visibleBars, 110);
}

// Row 0 is SZ000001 without a report and row 2 is SS600000 with one. ID_32814 is the chart
// command, ID_32815 the report command, and ID_32816 the delete command, which is enabled for
// every selection.
TEST_F(ViewTest, ContextMenuGreysByTheSelection) {
    StartView();
    CHomeListCtrl* list = view->HomeList();
    struct Case {
        const char* name;
        std::vector<int> rows;
        bool chart, report;
    };
    const Case cases[] = {
        // name                  selected  K线图  策略报告
        {"with a report", {2}, true, true},
        {"without a report", {0}, true, false},
        {"two lines", {0, 2}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is cleared on each case so that rows from the previous case don't add up.
        list->clearSelection();
        for (int r : c.rows) list->SetRowSelected(r, true);
        // The greying is set when the menu is prepared, so this is called after each change of
        // selection.
        view->PrepareListMenu();
        QMenu* menu = view->ListMenu();
        EXPECT_EQ(MenuAction(menu, "ID_32814")->isEnabled(), c.chart);
        EXPECT_EQ(MenuAction(menu, "ID_32815")->isEnabled(), c.report);
        EXPECT_TRUE(MenuAction(menu, "ID_32816")->isEnabled());
    }
}

// Keeps the status-bar prompts that reach the widget on their way to the
// main window's status bar.
class StatusTips : public QObject {
public:
    explicit StatusTips(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<std::string> tips;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::StatusTip) {
            const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
            // Empty tips are skipped so that only the actions' own prompts are kept.
            if (!tip.isEmpty()) tips.push_back(tip.toStdString());
        }
        // The base eventFilter returns false, so the event still goes on to the status bar.
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(ViewTest, ContextMenuShowsEachCommandsPrompt) {
    StartView();
    view->HomeList()->SetRowSelected(2, true);  // with a report: nothing greyed
    view->PrepareListMenu();
    QMenu* menu = view->ListMenu();
    // The filter is installed before the menu opens so the first hover is caught.
    StatusTips statusTips(view.get());
    menu->popup(view->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Hovering each action's centre in menu order sends its tip, so the tips arrive in that order.
    for (QAction* action : menu->actions()) QTest::mouseMove(menu, menu->actionGeometry(action).center());
    EXPECT_EQ(statusTips.tips, (std::vector<std::string>{"显示当前股票的K线图", "查看当前股票的操盘策略报告",
                                                         "删除股票日线数据和操盘策略"}));
    menu->hide();
}

TEST_F(ViewTest, DeleteAskedFirstAndRemovesEveryRowOfTheSelectedStocks) {
    StartView();
    g_Database.Run("INSERT INTO TRADELOG VALUES ('SS', '600000', 1106, 20090105, 1, 10.0, 0.0)");
    viewtest::AddFavouriteRow("SS", "600000", 1105);
    const char* rowsOf600000 =
        "SELECT (SELECT COUNT(*) FROM DAILY WHERE CODE = '600000') > 0, (SELECT COUNT(*) FROM SECRET WHERE CODE = "
        "'600000'), (SELECT COUNT(*) FROM TRADELOG WHERE CODE = '600000')";
    CHomeListCtrl* list = view->HomeList();

    // Answered Cancel: the prompt shows once, and 600000 keeps its bars, both SECRET rows of
    // versions 1106 and 1105, and its trade row.
    messages.Script({platform::MessageAnswer::Cancel});
    list->SetRowSelected(2, true);
    view->OnCommand(cmd::kListDelete);
    EXPECT_EQ(messages.ShownTexts(), (std::vector<std::string>{"所执行删除操作是不可恢复的，确定要继续吗？"}));
    EXPECT_EQ(QueryLines(g_Database, rowsOf600000), (std::vector<std::string>{"1|2|1"}));
    EXPECT_EQ(list->rowCount(), 3);

    // Row 2 is still selected, so the delete answered Ok acts on the same stock and leaves 000001
    // and 000002 in code order.
    messages.Script({platform::MessageAnswer::Ok});
    view->OnCommand(cmd::kListDelete);
    EXPECT_EQ(QueryLines(g_Database, rowsOf600000), (std::vector<std::string>{"0|0|0"}));
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->CellText(0, 1) + list->CellText(1, 1), "000001000002");
}

TEST_F(ViewTest, StockPoolThatAddedFavouritesRefreshesTheHomeList) {
    StartView();
    ASSERT_EQ(view->HomeList()->rowCount(), 3);
    bool added = false;
    // The dialog is modal: the user's part runs inside its loop.
    QTimer::singleShot(0, [&added] {
        QWidget* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                dialog = QApplication::activeModalWidget();
                // The dialog that kValuePool opens carries the object name IDD_248.
                return dialog && dialog->objectName() == "IDD_248";
            },
            10000));
        auto* list = dialog->findChild<QTableWidget*>("IDC_1051");
        // The test waits until the pool list holds its three rows, since they may appear after the
        // dialog does.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == 3; }, 10000));
        QTest::mouseClick(dialog->findChild<QPushButton*>("IDC_1053"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        auto* status = dialog->findChild<QLabel*>("IDC_1059");
        // A status text beginning 共导入 marks the import as done, and reject then ends the modal
        // loop so that Trigger returns.
        added = QTest::qWaitFor([&] { return status->text().startsWith("共导入"); }, 10000);
        static_cast<QDialog*>(dialog)->reject();
    });
    Trigger(cmd::kValuePool);
    ASSERT_TRUE(added);
    // The pooled SS000001 becomes a favourite and, after the refresh, is the first of four rows.
    ASSERT_EQ(view->HomeList()->rowCount(), 4);
    EXPECT_EQ(view->HomeList()->CellText(0, 1) + view->HomeList()->CellText(0, 12), "000001SS");
}

TEST_F(ViewTest, MakingTheShownStockAFavouriteTwiceLeavesOneRow) {
    StartView();
    view->SetViewMode(1);  // 000001.SS is shown
    ASSERT_TRUE(Action(cmd::kMakeFavourite)->isEnabled());
    // The second trigger must not add another SECRET row.
    Trigger(cmd::kMakeFavourite);
    Trigger(cmd::kMakeFavourite);
    EXPECT_EQ(QueryLines(g_Database, "SELECT MARKET, CODE, VRSN FROM SECRET WHERE MARKET = 'SS' AND CODE = '000001'"),
              (std::vector<std::string>{"SS|000001|1106"}));
    view->SetViewMode(0);
    // Back on the home list, the new favourite shows as a fourth row and the command is greyed
    // there.
    EXPECT_EQ(view->HomeList()->rowCount(), 4);
    EXPECT_FALSE(Action(cmd::kMakeFavourite)->isEnabled());
}

}  // namespace
