// The view as a user meets it: start-up layout, Enter and double click,
// key routing, the crosshair, the skinned scroll bars, the signal window
// and the synchronisation reports, against the fake data server.
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <mutex>

#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/series_lock.h"
#include "shell/panes/chart_paint.h"
#include "shell/panes/screen_set.h"
#include "shell/popups/indicator_dlg.h"
#include "shell/view/command_rules.h"
#include "shell/view/home_list_ctrl.h"
#include "shell/view/home_scrollbars.h"
#include "shell/view/view_geometry.h"
#include "tests/shell/view/view_fixture.h"
#include "tests/support/fixture_db.h"

namespace {

using viewtest::ViewTest;

std::string Shown() {
    std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
    return g_DataCenter.Market() + g_DataCenter.Code();
}

int Bars() {
    std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
    return static_cast<int>(g_DataCenter.Dates().size());
}

// Forty more favourites: more rows than the home list shows.
void AddFavouritesToScroll() {
    for (int i = 0; i < 40; ++i) {
        const std::string code = std::to_string(601000 + i);
        testsupport::AddStockCodes("SS " + code + " 股票" + std::to_string(i) + " GP 1\n");
        viewtest::AddFavouriteRow("SS", code);
    }
}

TEST_F(ViewTest, StartsOnTheHomeListWithTheIndexLoadedBehindIt) {
    StartView();
    EXPECT_EQ(view->Mode(), 0);
    EXPECT_EQ(view->HomeList()->geometry(), QRect(11, 16, 763, 553));
    EXPECT_TRUE(view->HomeList()->isVisible());
    EXPECT_FALSE(view->SignalWindow()->isVisible());
    EXPECT_EQ(view->HomeList()->rowCount(), 3);
    EXPECT_EQ(view->HomeList()->columnCount(), 13);
    // The vertical bar right of the list, the horizontal one under it.
    EXPECT_EQ(view->HomeList()->VerticalBar()->geometry(), QRect(774, 16, 17, 570));
    EXPECT_EQ(view->HomeList()->HorizontalBar()->geometry(), QRect(11, 569, 764, 17));
    EXPECT_TRUE(view->IndicatorPane().IsIndicatorShown("VOL"));
    EXPECT_TRUE(view->IndicatorPane().IsIndicatorShown("BS"));
    EXPECT_EQ(frame.tabs.back(), 0);
    EXPECT_EQ(frame.busyStarts, 1);
    EXPECT_EQ(frame.busyStopOks, std::vector<bool>{true});
    // 000001.SS had no bars: the server's two arrived, adjusted prices shown.
    EXPECT_EQ(Shown(), "SS000001");
    EXPECT_EQ(Bars(), 2);
    EXPECT_TRUE(g_DataCenter.IsAdjustedShown());
    EXPECT_EQ(g_ScreenSet.firstVisibleBar, 0);
    KeepScreenshot(view.get(), "home_list");
}

TEST_F(ViewTest, EnterAndDoubleClickSwitchBetweenListAndChart) {
    StartView();
    CHomeListCtrl* list = view->HomeList();
    list->SetRowSelected(2, true);  // SS600000: the list is ordered by type, then code
    ASSERT_EQ(list->CellText(2, 1), "600000");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(view->Mode(), 1);
    EXPECT_EQ(Shown(), "SS600000");
    EXPECT_TRUE(view->SignalWindow()->isVisible());
    EXPECT_FALSE(list->isVisible());
    ASSERT_TRUE(WaitSyncIdle());

    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(view->Mode(), 0);
    EXPECT_FALSE(view->SignalWindow()->isVisible());

    const QRect line = list->visualRect(list->model()->index(0, 1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_EQ(view->Mode(), 1);
    EXPECT_EQ(Shown(), "SZ000001");
    ASSERT_TRUE(WaitSyncIdle());
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(view->Mode(), 0);
}

TEST_F(ViewTest, KeysReachTheViewFromTheListAndTheSignalWindow) {
    StartView();
    view->ShowStock("600000", "SS");
    ASSERT_TRUE(WaitSyncIdle());
    const int newest = g_ScreenSet.firstVisibleBar;
    ASSERT_GT(newest, 50);

    CHomeListCtrl* list = view->HomeList();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Left);  // forwarded: the chart moves behind the list
    EXPECT_EQ(g_ScreenSet.firstVisibleBar, newest - 1);
    QTest::keyClick(list, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(g_ScreenSet.firstVisibleBar, newest - 11);
    list->setCurrentCell(0, 0);
    QTest::keyClick(list, Qt::Key_Down);  // kept: moves the selection, no zoom
    EXPECT_EQ(g_ScreenSet.visibleBars, 100);
    EXPECT_TRUE(list->IsRowSelected(1));
    QTest::keyClick(list, Qt::Key_PageDown);  // forwarded, nothing in mode 0
    EXPECT_EQ(Shown(), "SS600000");

    view->SetViewMode(1);
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(g_ScreenSet.visibleBars, 89);
    QTest::keyClick(view->SignalWindow(), Qt::Key_Down);
    EXPECT_EQ(g_ScreenSet.visibleBars, 97);
    QTest::keyClick(view->SignalWindow(), Qt::Key_Escape);
    EXPECT_TRUE(view->SignalWindow()->isVisible());
    QTest::keyClick(view.get(), Qt::Key_PageDown);  // the next favourite, from the last to the first
    EXPECT_EQ(Shown(), "SZ000001");
}

TEST_F(ViewTest, PreviousAndNextFavourite) {
    StartView();
    CHomeListCtrl* list = view->HomeList();
    ASSERT_EQ(list->FirstSelectedRow(), -1);
    view->NextStock();  // no selection: the first line
    EXPECT_EQ(list->SelectedRows(), (std::vector<int>{0}));
    view->PrevStock();  // wraps to the last
    EXPECT_EQ(list->SelectedRows(), (std::vector<int>{2}));

    view->SetViewMode(1);  // 000001.SS is no favourite: next takes the first row
    Trigger(cmd::kNextStock);
    EXPECT_EQ(Shown(), "SZ000001");
    ASSERT_TRUE(WaitSyncIdle());
    QWheelEvent up(QPointF(400, 300), view->mapToGlobal(QPointF(400, 300)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &up);  // wheel up: the previous, wrapping to the last
    EXPECT_EQ(Shown(), "SS600000");
    ASSERT_TRUE(WaitSyncIdle());

    // One favourite: nothing moves.
    g_Database.Run("DELETE FROM SECRET WHERE CODE <> '600000'");
    view->SetViewMode(0);
    ASSERT_EQ(list->rowCount(), 1);
    view->SetViewMode(1);
    EXPECT_FALSE(Action(cmd::kNextStock)->isEnabled());
    view->NextStock();
    EXPECT_EQ(Shown(), "SS600000");
}

TEST_F(ViewTest, SignalWindowIsPulledBackInsideTheView) {
    StartView();
    view->SetViewMode(1);
    CIndicatorDlg* signal = view->SignalWindow();
    const QRect viewRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    signal->move(viewRect.left() + 100, viewRect.top() - 50);  // sticks out at the top
    view->KeepSignalWindowInside();
    EXPECT_EQ(signal->frameGeometry().top(), viewRect.top());
    EXPECT_EQ(signal->frameGeometry().left(), viewRect.left() + 100);
    signal->move(viewRect.right() + 20, viewRect.bottom() + 20);  // outside at the bottom right
    view->KeepSignalWindowInside();
    EXPECT_EQ(signal->frameGeometry().right(), viewRect.right());
    EXPECT_EQ(signal->frameGeometry().bottom(), viewRect.bottom());
}

TEST_F(ViewTest, LettersAndKeypadDigitsOpenTheQuickSearch) {
    StartView();
    CCodeHelperDlg* popup = view->QuickSearch();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    auto* edit = popup->findChild<QLineEdit*>(QStringLiteral("IDC_1001"));
    ASSERT_NE(edit, nullptr);

    view->HomeList()->setFocus();
    QTest::keyClick(view->HomeList(), Qt::Key_A);  // from the list to the view
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(edit->text(), "A");
    QTest::keyClick(view.get(), Qt::Key_B);  // already shown: its edit is left alone
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(edit->text(), "A");

    popup->hide();
    QTest::keyClick(view.get(), Qt::Key_7, Qt::KeypadModifier);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(edit->text(), "7");
    popup->hide();

    // With Alt a letter or digit is a system key, not a search.
    QTest::keyClick(view.get(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(view.get(), Qt::Key_3, Qt::AltModifier);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(ViewTest, TypedPinyinInitialsFindTheStock) {
    // The server's code list as a user would have it, pinyin in either case.
    testsupport::AddStockCodes("SS 601857 中国石油 zgsy 1\nSS 601088 中国神华 ZGSH 1\n");
    StartView();
    view->SetViewMode(1);
    CCodeHelperDlg* popup = view->QuickSearch();
    auto* list = popup->findChild<QAbstractItemView*>(QStringLiteral("IDC_1000"));
    auto* edit = popup->findChild<QLineEdit*>(QStringLiteral("IDC_1001"));
    ASSERT_NE(list, nullptr);
    QTest::keyClick(view.get(), Qt::Key_Z);
    ASSERT_TRUE(popup->isVisible());
    for (Qt::Key key : {Qt::Key_G, Qt::Key_S, Qt::Key_Y}) QTest::keyClick(edit, key);
    EXPECT_EQ(edit->text(), "ZGSY");
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), "中国石油");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_H);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), "中国神华");
    KeepScreenshot(popup, "quick_search_pinyin");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(Shown(), "SS601088");
    EXPECT_EQ(view->Mode(), 1);
}

TEST_F(ViewTest, CrosshairFollowsTheMouseOnlyInsideItsRectangle) {
    StartView();
    ShowChart("600000", "SS");
    QSignalSpy painted(view.get(), &CTarnwickView::Painted);
    const RectF r = g_ScreenSet.crosshairRect;
    ASSERT_GT(r.Width, 100);

    const QPoint inside(static_cast<int>(r.X + r.Width / 2), static_cast<int>(r.Y + 40));
    QTest::mouseMove(view.get(), inside);
    EXPECT_EQ(g_ScreenSet.cursorPoint.Y, inside.y());
    ASSERT_TRUE(painted.wait(5000));  // the paint snaps the crosshair to its bar
    const PointF before = g_ScreenSet.cursorPoint;
    QTest::mouseMove(view.get(), QPoint(static_cast<int>(r.X) - 10, inside.y() + 30));  // on the price scale
    EXPECT_EQ(g_ScreenSet.cursorPoint.X, before.X);
    EXPECT_EQ(g_ScreenSet.cursorPoint.Y, before.Y);
    QTest::mouseMove(view.get(), QPoint(static_cast<int>(r.Right()), inside.y() + 30));  // right edge is outside
    EXPECT_EQ(g_ScreenSet.cursorPoint.Y, before.Y);
    KeepScreenshot(view.get(), "chart_vol_bs");
}

TEST_F(ViewTest, CrosshairOverTheKeptPictureGivesTheWholePaint) {
    StartView();
    view->ShowStock("600000", "SS");
    ASSERT_TRUE(WaitSyncIdle());
    view->OnCommand(cmd::kMa);
    QSignalSpy painted(view.get(), &CTarnwickView::Painted);
    ASSERT_TRUE(painted.wait(5000));
    CMainPane mainPane;
    CIndicatorPane indicatorPane;
    CCrossPane crossPane;
    for (const char* name : {"VOL", "BS", "MA"}) indicatorPane.SelectIndicator(name);

    const RectF r = g_ScreenSet.crosshairRect;
    struct Step {
        const char* name;
        float fx, fy;
        int key;
    };
    const Step steps[] = {
        // name                 x and y as parts of the crosshair rectangle, then a key
        {"into the candles", 0.5f, 0.3f, 0}, {"next bar, lower", 0.52f, 0.6f, 0},
        {"over the volume", 0.2f, 0.9f, 0},  {"after a zoom", 0.7f, 0.1f, Qt::Key_Up},
        {"back left", 0.05f, 0.5f, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.key) QTest::keyClick(view.get(), static_cast<Qt::Key>(step.key));
        painted.clear();
        QTest::mouseMove(view.get(),
                         QPoint(static_cast<int>(r.X + r.Width * step.fx), static_cast<int>(r.Y + r.Height * step.fy)));
        ASSERT_TRUE(painted.wait(5000));
        QImage whole(view->size(), QImage::Format_ARGB32);
        PaintChart(whole, mainPane, indicatorPane, crossPane);
        EXPECT_TRUE(view->LastChartImage() == whole);
    }
}

// Keeps the region of every paint the widget gets.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRegion> regions;
    QRegion Unpainted(const QRect& area) const {
        QRegion left(area);
        for (const QRegion& r : regions) left -= r;
        return left;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(ViewTest, SeriesChangedBeforeACrosshairPaintReachTheWholeWindow) {
    StartView();
    ShowChart("600000", "SS");
    QSignalSpy painted(view.get(), &CTarnwickView::Painted);
    const RectF r = g_ScreenSet.crosshairRect;
    QTest::mouseMove(view.get(), QPoint(static_cast<int>(r.X + r.Width / 2), static_cast<int>(r.Y + r.Height / 2)));
    ASSERT_TRUE(painted.wait(5000));

    PaintRegions paints(view.get());
    // The crosshair asks for its own rows and lines only ...
    QTest::mouseMove(view.get(), QPoint(static_cast<int>(r.X + r.Width / 3), static_cast<int>(r.Y + r.Height / 3)));
    {
        // ... and before its paint the prices change, as a reload does.
        std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
        g_DataCenter.ToggleAdjusted();
    }
    ASSERT_TRUE(painted.wait(5000));
    ASSERT_FALSE(paints.regions.empty());
    EXPECT_FALSE((QRegion(view->rect()) - paints.regions.front()).isEmpty());  // the crosshair's paint
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.Unpainted(view->rect()).isEmpty(); }, 2000));
}

TEST_F(ViewTest, ScrollBarArrowStepsOnReleaseAndRepeatsWhenHeld) {
    AddFavouritesToScroll();
    StartView();
    CHomeVerticleScrollbar* bar = view->HomeList()->VerticalBar();
    QScrollBar* scroll = view->HomeList()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 5);
    const QPoint downArrow(8, bar->height() - 5);

    QTest::mousePress(bar, Qt::LeftButton, {}, downArrow);
    EXPECT_EQ(scroll->value(), 0);  // nothing before the release
    EXPECT_TRUE(bar->DelayTimerActive());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, downArrow);
    EXPECT_EQ(scroll->value(), 1);
    EXPECT_FALSE(bar->DelayTimerActive());
    EXPECT_FALSE(bar->RepeatTimerActive());
    EXPECT_GT(bar->ThumbStart(), 18);

    QTest::mousePress(bar, Qt::LeftButton, {}, downArrow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->value() >= 3; }, 5000));
    EXPECT_TRUE(bar->RepeatTimerActive());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, downArrow);
    EXPECT_FALSE(bar->DelayTimerActive());
    EXPECT_FALSE(bar->RepeatTimerActive());
    const int afterRelease = scroll->value();
    QTest::qWait(150);  // a stopped timer would have stepped twice by now
    EXPECT_EQ(scroll->value(), afterRelease);

    // The horizontal bar has nothing to scroll at this width: no thumb.
    view->resize(1600, 600);
    CHomeHorizontalScrollbar* across = view->HomeList()->HorizontalBar();
    EXPECT_EQ(view->HomeList()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(across->ThumbStart(), 18);
    const QImage picture = across->grab().toImage();
    EXPECT_NE(picture.pixelColor(40, 8), QColor(64, 64, 64));  // the thumb's face colour
}

// Both bars share their mouse rules but for one: a release over an arrow
// steps the vertical bar only when the press was on that arrow, the
// horizontal bar always.
TEST_F(ViewTest, ScrollBarsStepPageAndDragAlongTheirDirection) {
    AddFavouritesToScroll();
    StartView();
    view->resize(500, 600);
    CHomeListCtrl* list = view->HomeList();
    struct Case {
        const char* name;
        HomeScrollbarBase* bar;
        QScrollBar* scroll;
        bool vertical;
        bool releaseAloneSteps;
    };
    const Case cases[] = {
        // name          bar                  scroll                          vertical  release alone steps
        {"vertical", list->VerticalBar(), list->verticalScrollBar(), true, false},
        {"horizontal", list->HorizontalBar(), list->horizontalScrollBar(), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.scroll->maximum(), 0);
        const int length = c.vertical ? c.bar->height() : c.bar->width();
        ASSERT_GT(length, 120);
        auto at = [&](int along) { return c.vertical ? QPoint(8, along) : QPoint(along, 8); };
        auto reset = [&] {
            c.scroll->setValue(0);
            c.bar->UpdateThumb();
        };
        const QPoint endArrow = at(length - 5);
        const QPoint track = at(length - 30);

        reset();
        QTest::mouseClick(c.bar, Qt::LeftButton, {}, endArrow);
        EXPECT_EQ(c.scroll->value(), std::min(c.scroll->singleStep(), c.scroll->maximum()));

        reset();
        QTest::mousePress(c.bar, Qt::LeftButton, {}, track);
        QTest::mouseRelease(c.bar, Qt::LeftButton, {}, endArrow);
        EXPECT_EQ(c.scroll->value(), c.releaseAloneSteps ? std::min(c.scroll->singleStep(), c.scroll->maximum()) : 0);

        reset();
        QTest::mouseClick(c.bar, Qt::LeftButton, {}, track);
        EXPECT_EQ(c.scroll->value(), std::min(c.scroll->pageStep(), c.scroll->maximum()));

        reset();
        const int dragTo = length / 2;
        QTest::mousePress(c.bar, Qt::LeftButton, {}, at(30));
        QTest::mouseMove(c.bar, at(dragTo));
        EXPECT_EQ(c.scroll->value(), PositionForThumb(length, c.scroll->maximum(), dragTo - 20));
        EXPECT_EQ(c.bar->ThumbStart(), dragTo - 20);
        const int dragged = c.scroll->value();
        QTest::mouseRelease(c.bar, Qt::LeftButton, {}, at(dragTo));
        EXPECT_EQ(c.scroll->value(), dragged);  // released on the thumb
    }
}

TEST_F(ViewTest, SignalWindowShowsTheStockAndItsStoredSignal) {
    StartView();
    view->ShowStock("600000", "SS");
    ASSERT_TRUE(WaitSyncIdle());
    // The synchronisation rewrote the stored signal (no rule: empty).
    g_Database.Run("UPDATE SECRET SET INDI = '买入' WHERE CODE = '600000'");
    view->UpdateSignalWindow(true);
    auto label = [this](int id) { return view->SignalWindow()->findChild<QLabel*>(QStringLiteral("IDC_%1").arg(id)); };
    EXPECT_EQ(label(1040)->text(), "600000");
    EXPECT_EQ(label(1039)->text(), "浦发银行");
    EXPECT_EQ(label(1041)->text(), "买入");
    EXPECT_EQ(label(1041)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(label(1043)->text().endsWith('%'));
    KeepScreenshot(view->SignalWindow(), "signal_window");
}

TEST_F(ViewTest, FailedSynchronisationLeavesRawPricesAndClearsSyncing) {
    StartView();
    loopback::ScriptedAnswer shortAnswer;
    shortAnswer.rawBody = "short";
    server.Script("daily.php", shortAnswer);
    const int starts = frame.busyStarts;
    view->ShowStock("600000", "SS");
    EXPECT_TRUE(view->Syncing());
    EXPECT_FALSE(Action(cmd::kStrategyWizard)->isEnabled());
    ASSERT_TRUE(WaitSyncIdle());
    EXPECT_EQ(frame.busyStarts, starts + 1);
    ASSERT_EQ(frame.busyStops, starts + 1);
    EXPECT_FALSE(frame.busyStopOks.back());  // the failed picture
    EXPECT_FALSE(g_DataCenter.IsAdjustedShown());
    EXPECT_EQ(Bars(), 200);
}

TEST_F(ViewTest, DoneReportKeepsTheNewestBarsInViewAndShowsAdjustedPrices) {
    StartView();
    const int stops = frame.busyStops;
    view->ShowStock("600000", "SS");
    ASSERT_TRUE(WaitSyncIdle());
    ASSERT_EQ(frame.busyStops, stops + 1);
    EXPECT_TRUE(frame.busyStopOks.back());  // the done picture
    EXPECT_EQ(Bars(), 201);                 // one new bar from the server
    EXPECT_EQ(g_ScreenSet.firstVisibleBar, 101);
    EXPECT_TRUE(g_DataCenter.IsAdjustedShown());
    view->SetViewMode(1);
    EXPECT_TRUE(Action(cmd::kAdjustPrices)->isEnabled());
    EXPECT_TRUE(Action(cmd::kAdjustPrices)->isChecked());
}

TEST_F(ViewTest, SwitchingAToBToANeverRunsTwoSynchronisationsAtOnce) {
    StartView();
    loopback::ScriptedAnswer slow;
    slow.delay = std::chrono::milliseconds(150);
    server.Script("divid.php", slow);
    server.http().ClearRequests();
    view->ShowStock("600000", "SS");
    view->ShowStock("000001", "SZ");
    view->ShowStock("600000", "SS");
    EXPECT_FALSE(Action(cmd::kAdjustPrices)->isEnabled());
    ASSERT_TRUE(WaitSyncIdle());
    // Two runs of A one after the other; B's request was replaced before it
    // started, so it asked nothing.
    std::vector<std::string> log;
    for (const auto& r : server.http().Requests()) log.push_back(r.path + " " + loopback::ParseQuery(r.query)["stck"]);
    EXPECT_EQ(log, (std::vector<std::string>{"/divid.php 600000", "/daily.php 600000", "/divid.php 600000",
                                             "/daily.php 600000"}));
    EXPECT_EQ(Shown(), "SS600000");
    EXPECT_TRUE(g_DataCenter.IsAdjustedShown());
}

TEST_F(ViewTest, ViewStaysBusyWhileASecondRunOfTheShownStockWaits) {
    StartView();
    view->SetViewMode(1);
    loopback::ScriptedAnswer slow;
    slow.delay = std::chrono::milliseconds(400);
    server.Script("divid.php", slow);
    server.http().ClearRequests();
    const int stops = frame.busyStops;
    view->ShowStock("600000", "SS");
    view->ShowStock("000001", "SZ");
    view->ShowStock("600000", "SS");
    // The second run's first question: the first run's final report has
    // been handled, and the second run's answer is still held back.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.http().Requests().size() >= 3; }, 20000));
    EXPECT_TRUE(view->Syncing());
    EXPECT_EQ(frame.busyStops, stops);
    EXPECT_FALSE(Action(cmd::kReport)->isEnabled());
    EXPECT_FALSE(Action(cmd::kAdjustPrices)->isEnabled());
    ASSERT_TRUE(WaitSyncIdle());
    ASSERT_EQ(frame.busyStops, stops + 1);
    EXPECT_TRUE(frame.busyStopOks.back());
    EXPECT_TRUE(g_DataCenter.IsAdjustedShown());
    // 浦发银行 has a stored report; the states follow once the runner is idle.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Action(cmd::kReport)->isEnabled(); }, 5000));
}

}  // namespace
