/*
 * Implements the main view. The constructor wires the home list's signals, a report target for
 * synchronisation progress and the synchronisation runner; OnInitialUpdate then creates the
 * pop-ups, loads the code list and connects the frame's command actions. mode_ decides what
 * painting, keys, double clicks and the wheel do: mode 0 paints only a background behind the list,
 * and mode 1 copies the chart from a cached picture. Navigation copies the screen set into a
 * ChartWindow, lets a rule from chart_navigation change it and writes the result back. Reads of
 * the data hub take g_DataHubLock before g_SeriesLock.
 */
#include "shell/view/tarnwick_view.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <mutex>

#include "core/data/data_center.h"
#include "core/data/data_hub_lock.h"
#include "core/data/series_lock.h"
#include "platform/report_messages.h"
#include "shell/common/qt_report_target.h"
#include "shell/panes/chart_geometry.h"
#include "shell/panes/screen_set.h"
#include "shell/popups/indicator_dlg.h"
#include "shell/view/chart_navigation.h"
#include "shell/view/home_list_ctrl.h"
#include "shell/view/sync_runner.h"
#include "shell/view/view_geometry.h"

namespace {

// The view is the frame's first pane.
constexpr int kViewPaneId = 59648;

QColor ArgbColor(Argb c) { return QColor::fromRgba(c); }

// Right and bottom are exclusive: a rect at left 10 with width 5 gives right 15, where
// QRect::right() would give 14.
EdgeRect ToEdges(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

CTarnwickView::CTarnwickView(shell::FrameHooks* frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setObjectName(QStringLiteral("IDC_%1").arg(kViewPaneId));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The paint covers the whole window; nothing is erased before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);

    homeList_ = new CHomeListCtrl(this, this);
    // Kept off-screen at a small size until the first resizeEvent gives the list its real place
    // through HomeListPlace.
    homeList_->setGeometry(-100, -100, 50, 50);
    homeList_->SetupScrollbars();
    homeList_->InsertColumns();
    connect(homeList_, &CHomeListCtrl::LineActivated, this, &CTarnwickView::OpenSelectedStock);
    connect(homeList_, &CHomeListCtrl::MenuRequested, this, &CTarnwickView::ShowListMenu);
    // Any change of selection re-runs the enable and check rules.
    connect(homeList_, &QTableWidget::itemSelectionChanged, this, &CTarnwickView::SyncCommandStates);

    reports_ = shell::QtReportTarget::Create(this, [this](unsigned message, platform::WParam, platform::LParam lParam) {
        // Every other message is dropped; lParam goes on to OnSyncProgress unchanged.
        if (message == platform::WM_DATASYNC_REPORT) OnSyncProgress(lParam);
    });
    // The runner ends its last run on a worker thread; the states are
    // brought up to date on this thread afterwards.
    QPointer<CTarnwickView> self(this);
    // The QPointer turns the queued call into a no-op once the view is gone; queuing it on the
    // application object makes it run on that object's thread, not the worker's.
    runner_ = std::make_unique<SyncRunner>(SyncRunner::Routine(), [self] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self) self->SyncCommandStates();
            },
            Qt::QueuedConnection);
    });
}

CTarnwickView::~CTarnwickView() {
    // Later reports of a running synchronisation become no-ops; its worker
    // frees the request itself.
    if (reports_) reports_->Close();
    runner_.reset();
    delete signalWindow_;
}

bool CTarnwickView::SyncRunnerIdle() const { return runner_->IsIdle(); }

void CTarnwickView::OnInitialUpdate() {
    RefreshHomeList();
    codeHelper_ = new CCodeHelperDlg(this, this);
    codeHelper_->hide();
    std::vector<StockCodeRecord> codes;
    {
        // The code list is loaded under the hub lock alone, then copied under both locks, in the
        // same hub-before-series order as elsewhere.
        std::lock_guard<std::recursive_mutex> hub(g_DataHubLock);
        g_DataCenter.LoadCodeList();
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        codes = g_DataCenter.CodeList();
    }
    // Filled from the copy after both locks are released.
    codeHelper_->FillCodeList(codes);
    signalWindow_ = new CIndicatorDlg(this);
    signalWindow_->hide();
    // ShowStock takes the code first, then the market.
    ShowStock("000001", "SS");
    indicatorPane_.SelectIndicator("VOL");
    indicatorPane_.SelectIndicator("BS");

    if (frame_) {
        // Commands the frame has no action for are skipped; each remaining action calls OnCommand
        // with its own id.
        for (int id : ViewCommandIds()) {
            QAction* action = frame_->CommandAction(id);
            if (!action) continue;
            if (IsCheckableCommand(id)) action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        }
    }
    // Entered last, so the list is refreshed, the signal window hidden and the command states
    // synced once every action is connected.
    SetViewMode(0);
}

void CTarnwickView::SetViewMode(int mode) {
    mode_ = mode;
    if (frame_) frame_->SelectModeTab(mode);
    if (mode == 0) {
        RefreshHomeList();
        if (signalWindow_) signalWindow_->hide();
        homeList_->ShowList(true);
        homeList_->setFocus();
    } else {
        homeList_->ShowList(false);
        if (signalWindow_) {
            signalWindow_->show();
            // Placed on its first showing only; later showings leave it where it is.
            PlaceSignalWindowFirstTime();
        }
        setFocus();
    }
    // Both modes repaint: mode 0 for the background, mode 1 for the chart.
    update();
    SyncCommandStates();
}

void CTarnwickView::PlaceSignalWindowFirstTime() {
    if (signalWindowPlaced_) return;
    signalWindowPlaced_ = true;
    // Top right of the chart, clear of the price scale and the info line.
    const QPoint topRight = mapToGlobal(QPoint(width() - signalWindow_->width() - 60, 40));
    signalWindow_->move(topRight);
    KeepSignalWindowInside();
}

void CTarnwickView::KeepSignalWindowInside() {
    if (!signalWindow_) return;
    const QRect view(mapToGlobal(QPoint(0, 0)), size());
    const EdgeRect placed = KeepInside(ToEdges(signalWindow_->frameGeometry()), ToEdges(view));
    // KeepInside works on the frame geometry, title bar included, but move() takes the widget
    // position, so the gap between pos and the frame's top left is added back.
    const QPoint offset = signalWindow_->pos() - signalWindow_->frameGeometry().topLeft();
    signalWindow_->move(QPoint(placed.left, placed.top) + offset);
}

int CTarnwickView::LoadedBars() const {
    // The loaded dates and Shown() are read under the series lock alone.
    std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
    return LoadedBarCount(g_DataCenter.Dates(), g_DataCenter.Shown());
}

void CTarnwickView::ChartOrRepaint() {
    // A navigation from the list opens the chart; within the chart it only repaints.
    if (mode_ == 0)
        SetViewMode(1);
    else
        update();
}

void CTarnwickView::ApplyNavigation(void (*rule)(ChartWindow&, int)) {
    // barsDrawn goes into the rule, but only visibleBars and firstVisibleBar are written back.
    ChartWindow w{g_ScreenSet.visibleBars, g_ScreenSet.barsDrawn, g_ScreenSet.firstVisibleBar};
    rule(w, LoadedBars());
    g_ScreenSet.visibleBars = w.visibleBars;
    g_ScreenSet.firstVisibleBar = w.firstVisibleBar;
    ChartOrRepaint();
}

// The :: prefix picks the free navigation rules, not these members of the same name.
void CTarnwickView::ZoomIn() { ApplyNavigation(::ZoomIn); }
void CTarnwickView::ZoomOut() { ApplyNavigation(::ZoomOut); }
void CTarnwickView::MoveLeft() { ApplyNavigation(::MoveLeft); }
void CTarnwickView::MoveRight() { ApplyNavigation(::MoveRight); }

void CTarnwickView::PrevStock() {
    // With fewer than two rows there is nothing to step to.
    if (rows_.size() < 2) return;
    const int count = static_cast<int>(rows_.size());
    if (mode_ == 0) {
        // In the list the selection moves rather than the chart: the first selected row is
        // deselected and the row above it selected. Other selected rows stay selected, and with no
        // selection the last row is chosen.
        const int first = homeList_->FirstSelectedRow();
        int target = count - 1;
        if (first >= 0) {
            homeList_->SetRowSelected(first, false);
            // Wraps around: with count 5 and first 0, (0 + 4) % 5 = 4, the last row.
            target = (first + count - 1) % count;
        }
        homeList_->SetRowSelected(target, true);
        return;
    }
    std::string market, code;
    {
        // Copied under the series lock, so the search below runs unlocked.
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        market = g_DataCenter.Market();
        code = g_DataCenter.Code();
    }
    // A shown stock that is not in the list steps to the last row.
    int target = count - 1;
    for (int i = 0; i < count; ++i) {
        if (rows_[i].market == market && rows_[i].code == code) {
            target = (i + count - 1) % count;
            break;
        }
    }
    const HomeListRow row = rows_[target];
    ShowStock(row.code, row.market);
}

void CTarnwickView::NextStock() {
    if (rows_.size() < 2) return;
    const int count = static_cast<int>(rows_.size());
    if (mode_ == 0) {
        const int first = homeList_->FirstSelectedRow();
        // With no selection the first row is chosen; otherwise the next row, wrapping from the
        // last row to row 0.
        int target = 0;
        if (first >= 0) {
            homeList_->SetRowSelected(first, false);
            target = (first + 1) % count;
        }
        homeList_->SetRowSelected(target, true);
        return;
    }
    std::string market, code;
    {
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        market = g_DataCenter.Market();
        code = g_DataCenter.Code();
    }
    // A shown stock that is not in the list steps to row 0.
    int target = 0;
    for (int i = 0; i < count; ++i) {
        if (rows_[i].market == market && rows_[i].code == code) {
            // With count 3 and the shown stock at row 2, (2 + 1) % 3 = 0.
            target = (i + 1) % count;
            break;
        }
    }
    const HomeListRow row = rows_[target];
    ShowStock(row.code, row.market);
}

void CTarnwickView::paintEvent(QPaintEvent* event) {
    if (mode_ == 0) {
        QPainter painter(this);
        // Only the background colour is painted here; the home list widget draws itself on top of
        // it.
        painter.fillRect(rect(), ArgbColor(g_ScreenSet.backgroundColor));
    } else {
        // The picture is painted for the current size and panes before any part of it is copied.
        picture_.Paint(size(), mainPane_, indicatorPane_, crossPane_);
        // Only what the window asked for is copied: a crosshair move asks for
        // its own rows and lines.
        QPainter painter(this);
        // Source mode replaces the window's pixels outright, which WA_OpaquePaintEvent requires,
        // since nothing was erased beneath them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), picture_.Image(), r);
        // The chart changed after the move asked (a reload, say): the rest
        // of the redrawn picture follows in the next paint.
        if (picture_.RebuiltInLastPaint()) {
            const QRegion rest = QRegion(rect()) - event->region();
            if (!rest.isEmpty()) update(rest);
        }
    }
    // Emitted in both modes, after each branch's painter has ended.
    Q_EMIT Painted();
}

void CTarnwickView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const EdgeRect place = HomeListPlace(ToEdges(rect()));
    homeList_->setGeometry(place.left, place.top, place.Width(), place.Height());
    // The scroll bars are laid out after the list has its new size.
    homeList_->LayoutScrollbars();
    homeList_->update();
}

void CTarnwickView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // A press with Control counts ten times: three auto-repeated presses give 30 steps. max turns
    // a count of 0 into 1.
    const int repeat = std::max(1, event->count()) * ((event->modifiers() & Qt::ControlModifier) ? 10 : 1);
    const int n = LoadedBars();
    // Built for every key, though only Left and Right use it.
    ChartWindow w{g_ScreenSet.visibleBars, g_ScreenSet.barsDrawn, g_ScreenSet.firstVisibleBar};
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter opens the list's context menu in mode 0 and goes back to the list from the
            // chart.
            if (mode_ == 0)
                ShowListMenu();
            else
                SetViewMode(0);
            break;
        case Qt::Key_PageUp:
            if (mode_ == 1) PrevStock();
            break;
        case Qt::Key_PageDown:
            if (mode_ == 1) NextStock();
            break;
        case Qt::Key_Left:
            // Left and Right scroll in either mode; only the first visible bar is written back.
            StepLeft(w, n, repeat);
            g_ScreenSet.firstVisibleBar = w.firstVisibleBar;
            update();
            break;
        case Qt::Key_Right:
            StepRight(w, n, repeat);
            g_ScreenSet.firstVisibleBar = w.firstVisibleBar;
            update();
            break;
        case Qt::Key_Up:
            if (mode_ == 1) ZoomIn();
            break;
        case Qt::Key_Down:
            if (mode_ == 1) ZoomOut();
            break;
        default:
            if (event->modifiers() & Qt::AltModifier) {
                // A system key (a menu's mnemonic), not a search.
                QWidget::keyPressEvent(event);
                return;
            } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
                // Digits start a quick search from the main keys or the keypad; letters only when
                // they do not come from the keypad.
                OpenQuickSearch(static_cast<char>('0' + (key - Qt::Key_0)));
            } else if (key >= Qt::Key_A && key <= Qt::Key_Z && !keypad) {
                OpenQuickSearch(static_cast<char>('A' + (key - Qt::Key_A)));
            } else {
                // Any other key goes to QWidget's handler, which ignores it, so it passes on to
                // the parent.
                QWidget::keyPressEvent(event);
                return;
            }
            break;
    }
    // Handled keys are accepted even when they did nothing, such as Page Up in mode 0, so they
    // never reach the parent.
    event->accept();
}

void CTarnwickView::OpenQuickSearch(char initial) {
    // Before OnInitialUpdate there is no popup, and typing opens nothing.
    if (!codeHelper_) return;
    // A popup already shown keeps what its edit holds.
    if (!codeHelper_->isVisible()) codeHelper_->SetInitialChar(initial);
    codeHelper_->show();
}

void CTarnwickView::PickStock(const std::string& code, const std::string& market) {
    ShowStock(code, market);
    SetViewMode(1);
}

void CTarnwickView::PickIndicator(const std::string& name) {
    // No change of mode: the chart is repainted with the new indicator selection and the command
    // states are refreshed.
    indicatorPane_.SelectIndicator(name);
    update();
    SyncCommandStates();
}

void CTarnwickView::mouseMoveEvent(QMouseEvent* event) {
    // One remembered position for the process: a move to the same point
    // repaints nothing.
    static QPoint last(0, 0);
    const QPoint pos = event->position().toPoint();
    if (pos == last) return;
    last = pos;
    // Only moves inside the crosshair rect store the cursor or repaint; any other move stops after
    // remembering its position.
    if (g_ScreenSet.crosshairRect.Contains(static_cast<float>(pos.x()), static_cast<float>(pos.y()))) {
        const float x = static_cast<float>(pos.x()), y = static_cast<float>(pos.y());
        g_ScreenSet.cursorPoint = PointF{x, y};
        // The picture returns the region this cursor change touches; an empty region means the
        // picture has nothing painted yet, so the whole view is redrawn.
        const QRegion damage = picture_.DamageForCursorAt(x, y, indicatorPane_);
        if (damage.isEmpty())
            update();  // nothing painted yet
        else
            update(damage);
    }
}

void CTarnwickView::mousePressEvent(QMouseEvent* event) {
    // Any press takes focus, so keys reach the view after a click.
    setFocus();
    QWidget::mousePressEvent(event);
}

void CTarnwickView::mouseDoubleClickEvent(QMouseEvent* event) {
    setFocus();
    // In the chart a double click goes back to the list; in mode 0 it only takes focus.
    if (mode_ == 1) SetViewMode(0);
    event->accept();
}

void CTarnwickView::wheelEvent(QWheelEvent* event) {
    if (mode_ == 1) {
        // Only the vertical wheel counts, and any nonzero delta, however small, steps one stock.
        const int delta = event->angleDelta().y();
        if (delta > 0)
            PrevStock();
        else if (delta < 0)
            NextStock();
    }
    // The base handler ignores the event, so in both modes it also reaches the parent.
    QWidget::wheelEvent(event);
}
