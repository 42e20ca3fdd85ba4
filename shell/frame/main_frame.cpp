/*
 * Implements the main window. LoadFrame builds, in order, the actions from the command table, the
 * menu bar, the picture-backed toolbar, the status bar panes and the mode tabs, then registers the
 * boss hot key and starts the news timer. actions_ maps command ids to actions and must be filled
 * before any menu or toolbar looks ids up with at(). hiddenButtons_ is shared by FillToolBar, the
 * popup menu and the saved profile. SetView replaces the placeholder, and mode changes, move and
 * resize reach the view through viewHooks_.
 */
#include "shell/frame/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "exchange/sync/exchange_state.h"
#include "platform/fixed_addresses.h"
#include "platform/user_message.h"
#include "shell/common/labels.h"
#include "shell/frame/band_tool_bar.h"
#include "shell/frame/external_openers.h"
#include "shell/frame/frame_commands.h"
#include "shell/frame/frame_pictures.h"
#include "shell/frame/frame_texts.h"
#include "shell/frame/page_fallback.h"
#include "shell/frame/x11_hot_key.h"
#include "shell/popups/browser_loader.h"

namespace {

// The news ticker runs every 10 s. A busy cycle of frames 1 to 20 at 500 ms takes 10 s.
constexpr int kNewsPeriodMs = 10000;
constexpr int kBusyPeriodMs = 500;
constexpr char kIdleMessage[] = "就绪";

// fromStdString reads the bytes as UTF-8, like the const char* overload.
QString Utf8(const std::string& text) { return QString::fromStdString(text); }
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The status-bar buttons' font, standing in for the system's default GUI font
// (8 points at 96 dots an inch).
QFont ButtonFont(const QFont& base) {
    QFont font(base);
    font.setPixelSize(11);
    return font;
}

// The framework profile of the frame's layout.
QSettings FrameProfile() { return QSettings(QStringLiteral("Corvanti"), QStringLiteral("Veltram")); }

}  // namespace

// The hot key callback captures this; the destructor releases hotKey_ itself.
CMainFrame::CMainFrame() : ticker_(g_NewsList) {
    setObjectName("IDR_128");
    setWindowTitle(frame::kFrameTitle);
    hotKey_ = std::make_unique<X11HotKey>([this] { OnHotKey(); });
}

CMainFrame::~CMainFrame() {
    // A no-op when an accepted close has already saved. Otherwise this writes the state and
    // unregisters the hot key before hotKey_ is destroyed.
    SaveFrameState();
    hotKey_.reset();
}

// A false result leaves the frame partly built: a toolbar failure skips the status bar, tabs, hot
// key and timer.
bool CMainFrame::LoadFrame() {
    CreateActions();
    CreateMenuBar();
    if (!CreateToolBar()) return false;
    if (!SetupStatusBar()) return false;
    CreateModeTabs();
    // Its result is ignored: another program may hold the key, or there is no X11.
    hotKey_->RegisterCtrlAlt('h');
    // The timer is a child of the frame, so it goes with it.
    newsTimer_ = new QTimer(this);
    newsTimer_->setInterval(kNewsPeriodMs);
    connect(newsTimer_, &QTimer::timeout, this, &CMainFrame::OnNewsTimer);
    newsTimer_->start();
    // The default size; ShowWithSavedState may replace it with the saved geometry.
    resize(1000, 700);
    return true;
}

void CMainFrame::CreateActions() {
    // Three strips are drawn once and shared by all actions: large normal and hot for the toolbar,
    // small hot for the menus.
    const QImage large = frame::ToolbarStrip(24, false), largeHot = frame::ToolbarStrip(24, true);
    const QImage smallHot = frame::ToolbarStrip(16, true);
    std::map<int, int> toolbarImage;
    for (const frame::ToolbarEntry& entry : frame::ToolbarEntries()) {
        // Separators (id 0) have no action and are skipped.
        if (entry.id) toolbarImage[entry.id] = entry.image;
    }
    for (const frame::FrameCommand& command : frame::FrameCommands()) {
        auto* action = new QAction(Utf8(command.text), this);
        action->setObjectName(QString::fromStdString(frame::CommandObjectName(command.id)));
        const std::string label = frame::PromptLabel(command);
        // A command with no label after the line feed, e.g. "MA", gets no icon text, tooltip or
        // status tip.
        if (!label.empty()) {
            action->setIconText(Utf8(label));
            action->setToolTip(Utf8(label));
            action->setStatusTip(Utf8(frame::PromptStatus(command)));
        }
        action->setCheckable(command.checkable);
        QIcon icon;
        // An icon can hold both the 24-pixel and the 16-pixel pixmaps, and QIcon picks the one
        // closest to the size asked for.
        if (const auto it = toolbarImage.find(command.id); it != toolbarImage.end()) {
            icon.addPixmap(QPixmap::fromImage(frame::StripImage(large, it->second)), QIcon::Normal);
            icon.addPixmap(QPixmap::fromImage(frame::StripImage(largeHot, it->second)), QIcon::Active);
        }
        // Menu icons come from the small hot strip.
        if (command.menuIcon >= 0) {
            const QPixmap menuIcon = QPixmap::fromImage(frame::StripImage(smallHot, command.menuIcon));
            icon.addPixmap(menuIcon, QIcon::Normal);
            icon.addPixmap(menuIcon, QIcon::Active);
        }
        // A command with neither a toolbar picture nor a menu icon keeps no icon.
        if (!icon.isNull()) action->setIcon(icon);
        actions_[command.id] = action;
    }
    // Exit closes the window, so it passes through closeEvent and saves the state.
    connect(actions_[frame::kExitCommand], &QAction::triggered, this, &QWidget::close);
    connect(actions_[frame::kQuickStartCommand], &QAction::triggered, this, &CMainFrame::OnQuickStart);
    // About (57664) is the application's command: it connects the action itself.

    auto* help = new QAction(this);
    // The F1 action is in no menu. It is added to the window, and WindowShortcut fires it while
    // the frame's window is active.
    help->setObjectName("ID_HELP");
    help->setShortcut(Qt::Key_F1);
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, &CMainFrame::OnHelpInfo);
    addAction(help);
}

void CMainFrame::CreateMenuBar() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("IDR_128_MENU");
    // 0 in the list adds a separator; at() throws for an id missing from the command table.
    auto add = [this](QMenu* menu, std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id) {
                menu->addAction(actions_.at(id));
            } else {
                menu->addSeparator();
            }
        }
    };
    add(bar->addMenu(Utf8("系统")), {32864, 0, 57665});
    QMenu* pools = bar->addMenu(Utf8("股票池"));
    add(pools->addMenu(Utf8("价值模型")), {32856, 32857});
    add(pools->addMenu(Utf8("成长模型")), {32859, 32860});
    QMenu* indicators = bar->addMenu(Utf8("技术指标"));
    add(indicators, {32799});
    add(indicators->addMenu(Utf8("主图指标")), {32780, 32781});
    add(indicators->addMenu(Utf8("副图指标")), {32805, 32782, 32783, 32784, 32785});
    add(indicators, {0, 32809});
    add(bar->addMenu(Utf8("工具")), {32797, 32807, 0, 32835, 32831, 0, 32848, 32849});
    add(bar->addMenu(Utf8("帮助")), {32803, 32802, 57664});
}

bool CMainFrame::CreateToolBar() {
    // Kept as a BandToolBar here to set its picture, and as a plain QToolBar in toolBar_.
    auto* band = new BandToolBar(Utf8("工具条(&T)"), this);
    toolBar_ = band;
    toolBar_->setObjectName("AFX_IDW_TOOLBAR");
    toolBar_->setIconSize(QSize(24, 24));
    // The default style; FillToolBar sets text beside the icon per entry.
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The band's background picture, mapped to the current palette.
    const QImage background = frame::RebarBackground(palette());
    // A null picture makes LoadFrame fail.
    if (background.isNull()) return false;
    band->SetBackground(QPixmap::fromImage(background));
    // Every button is shown until ShowWithSavedState refills the toolbar with the saved hidden
    // set.
    FillToolBar();
    addToolBar(Qt::TopToolBarArea, toolBar_);
    return true;
}

bool CMainFrame::SetupStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("AFX_IDW_STATUS_BAR");
    // When a status tip ends and the message is cleared, the idle text comes back. Showing
    // non-empty text does not loop back here.
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& text) {
        if (text.isEmpty()) bar->showMessage(Utf8(kIdleMessage));
    });
    bar->showMessage(Utf8(kIdleMessage));

    // Panes left to right after the message: animation, news, share.
    busyAnimation_ = shell::PictureLabel(bar, QPixmap());
    // A 16-pixel pane centres the 12 x 12 frames.
    busyAnimation_->setObjectName("IDC_135");
    busyAnimation_->setFixedWidth(16);
    busyAnimation_->setAlignment(Qt::AlignCenter);
    busyTimer_ = new QTimer(this);
    busyTimer_->setInterval(kBusyPeriodMs);
    // NextBusyFrame wraps 20 back to 1 and turns the failed frame 0 into 1.
    connect(busyTimer_, &QTimer::timeout, this, [this] { ShowBusyFrame(frame::NextBusyFrame(busyFrame_)); });
    ShowBusyFrame(frame::kBusyIdleFrame);
    bar->addPermanentWidget(busyAnimation_);

    newsButton_ = new QToolButton(bar);
    newsButton_->setObjectName("IDC_3019");
    newsButton_->setAutoRaise(true);  // no button frame
    newsButton_->setFont(ButtonFont(bar->font()));
    newsButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    newsButton_->setIcon(QIcon(QPixmap::fromImage(frame::NewsBitmap())));
    newsButton_->setIconSize(QSize(13, 14));
    // The same 260 pixels as the elide budget in ShowNewsTitle.
    newsButton_->setFixedWidth(260);
    QPalette newsPalette = newsButton_->palette();
    newsPalette.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    newsButton_->setPalette(newsPalette);
    // The title shown before the first news tick.
    ShowNewsTitle("访问Veltram操盘网官方网站");
    connect(newsButton_, &QToolButton::clicked, this, &CMainFrame::OnNewsClicked);
    bar->addPermanentWidget(newsButton_);

    // A tool button: its narrow margins leave room for icon and text in 140 pixels.
    shareButton_ = new QToolButton(bar);
    shareButton_->setObjectName("IDC_3018");
    shareButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    shareButton_->setFont(ButtonFont(bar->font()));
    shareButton_->setText(Utf8("和朋友分享『Veltram』"));
    shareButton_->setIcon(QIcon(QPixmap::fromImage(frame::ShareBitmap())));
    shareButton_->setIconSize(QSize(12, 12));
    shareButton_->setFixedWidth(140);
    QPalette sharePalette = shareButton_->palette();
    sharePalette.setColor(QPalette::ButtonText, QColor(192, 0, 0));
    shareButton_->setPalette(sharePalette);
    connect(shareButton_, &QToolButton::clicked, this, &CMainFrame::OnShareClicked);
    bar->addPermanentWidget(shareButton_);
    return true;
}

void CMainFrame::CreateModeTabs() {
    workArea_ = new QWidget(this);
    auto* layout = new QVBoxLayout(workArea_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Item 0 of the layout stretches; SetView replaces exactly this item, and the tab bar stays
    // below it at index 1.
    layout->addWidget(new QWidget(workArea_), 1);  // until the view comes

    modeTabs_ = new QTabBar(workArea_);
    modeTabs_->setObjectName("IDC_100");
    modeTabs_->setMovable(true);
    modeTabs_->setUsesScrollButtons(true);
    modeTabs_->setExpanding(false);
    modeTabs_->setDrawBase(true);
    modeTabs_->setShape(QTabBar::RoundedSouth);
    modeTabs_->setFixedHeight(20);
    // The mode travels with its tab, so a dragged tab still selects its own mode.
    for (int mode : {0, 1}) {
        const int index = modeTabs_->addTab(Utf8(mode == 0 ? "自选股" : "走势图"));
        // Each tab's data is its mode, 0 or 1.
        modeTabs_->setTabData(index, mode);
        modeTabs_->setTabToolTip(index, modeTabs_->tabText(index));
    }
    // Set before connecting, so building the tabs never calls OnModeTabChanged.
    modeTabs_->setCurrentIndex(0);
    connect(modeTabs_, &QTabBar::currentChanged, this, &CMainFrame::OnModeTabChanged);
    layout->addWidget(modeTabs_);
    setCentralWidget(workArea_);
}

// CreateModeTabs must have run. The widget at layout index 0, the placeholder or an earlier view,
// is deleted, and the new view is reparented to workArea_. With null hooks, tab changes and the
// signal-window upkeep are not forwarded.
void CMainFrame::SetView(QWidget* view, shell::ViewHooks* hooks) {
    auto* layout = static_cast<QVBoxLayout*>(workArea_->layout());
    QLayoutItem* old = layout->takeAt(0);
    delete old->widget();
    delete old;
    view->setParent(workArea_);
    layout->insertWidget(0, view, 1);
    view_ = view;
    viewHooks_ = hooks;
}

void CMainFrame::ShowWithSavedState() {
    QSettings profile = FrameProfile();
    restoreGeometry(profile.value("FrameWndState").toByteArray());
    // Geometry comes back first, then the toolbar and dock layout, then the toolbar's hidden
    // buttons.
    restoreState(profile.value("RebarState").toByteArray());
    // The toolbar's own state: the buttons the user took off it.
    hiddenButtons_.clear();
    // Saved names are action object names such as "ID_32807". A name that matches no toolbar entry
    // is ignored.
    for (const QString& name : profile.value("ToolbarState2").toStringList()) {
        for (const frame::ToolbarEntry& entry : frame::ToolbarEntries()) {
            if (entry.id && actions_.at(entry.id)->objectName() == name) hiddenButtons_.insert(entry.id);
        }
    }
    FillToolBar();
    show();
}

void CMainFrame::SaveFrameState() {
    // Writes at most once, and only after CreateToolBar has set toolBar_.
    if (stateSaved_ || !toolBar_) return;
    stateSaved_ = true;
    QSettings profile = FrameProfile();
    QStringList hidden;
    // Hidden buttons are stored by object name, which ShowWithSavedState matches back to ids.
    for (int id : hiddenButtons_) hidden << actions_.at(id)->objectName();
    profile.setValue("ToolbarState2", hidden);
    profile.setValue("RebarState", saveState());
    profile.setValue("FrameWndState", saveGeometry());
    hotKey_->Unregister();
}

void CMainFrame::FillToolBar() {
    // clear only takes the actions off the toolbar; the frame still owns them.
    toolBar_->clear();
    for (const frame::ToolbarEntry& entry : frame::ToolbarEntries()) {
        if (!entry.id) {
            toolBar_->addSeparator();
            continue;
        }
        if (hiddenButtons_.count(entry.id)) continue;
        QAction* action = actions_.at(entry.id);
        toolBar_->addAction(action);
        // Text beside the icon for entries such as 32797, icon only for the zoom and move buttons.
        if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(action)))
            button->setToolButtonStyle(entry.textBesideIcon ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
}

void CMainFrame::SetToolbarButtonShown(int commandId, bool shown) {
    // Returns at once when the button is already in the requested state, so the toolbar is not
    // rebuilt.
    if (shown == !hiddenButtons_.count(commandId)) return;
    if (shown) {
        hiddenButtons_.erase(commandId);
    } else {
        hiddenButtons_.insert(commandId);
    }
    FillToolBar();
}

bool CMainFrame::IsToolbarButtonShown(int commandId) const {
    // Shown means not in the hidden set and actually on the toolbar; at() throws for an id without
    // an action.
    return !hiddenButtons_.count(commandId) && toolBar_->actions().contains(actions_.at(commandId));
}

QMenu* CMainFrame::createPopupMenu() {
    // The band's own entry, then one check per button: the user customises the toolbar here.
    QMenu* menu = QMainWindow::createPopupMenu();
    // The base class may return null; a plain menu then holds only the button toggles.
    if (!menu) menu = new QMenu(this);
    menu->addSeparator();
    for (const frame::ToolbarEntry& entry : frame::ToolbarEntries()) {
        if (!entry.id) continue;
        QAction* toggle = menu->addAction(actions_.at(entry.id)->iconText());
        toggle->setCheckable(true);
        // Each check starts from the hidden set as it is when the menu opens, and toggling it
        // rebuilds the toolbar.
        toggle->setChecked(!hiddenButtons_.count(entry.id));
        const int id = entry.id;
        connect(toggle, &QAction::toggled, this, [this, id](bool on) { SetToolbarButtonShown(id, on); });
    }
    return menu;
}

void CMainFrame::SelectModeTab(int mode) {
    // shownMode_ is set first and the signals are blocked, so selecting a tab from code does not
    // call the view hooks back. Tabs are found by their data because the user may have moved them.
    shownMode_ = mode;
    for (int i = 0; i < modeTabs_->count(); ++i) {
        if (modeTabs_->tabData(i).toInt() == mode) {
            const QSignalBlocker quiet(modeTabs_);
            modeTabs_->setCurrentIndex(i);
            modeTabs_->update();
            return;
        }
    }
}

void CMainFrame::OnModeTabChanged(int index) {
    // -1 means there is no current tab.
    if (index < 0) return;
    const int mode = modeTabs_->tabData(index).toInt();
    // Changes to the mode already shown, such as one set by SelectModeTab, are not sent to the
    // view again.
    if (mode == shownMode_) return;
    shownMode_ = mode;
    if (viewHooks_) viewHooks_->SetViewMode(mode);
}

void CMainFrame::StartBusyAnimation() {
    // Starts from the idle frame; the timer then steps through 2 to 20.
    ShowBusyFrame(frame::kBusyIdleFrame);
    busyTimer_->start();
}

// Stopping without an argument counts as success.
void CMainFrame::StopBusyAnimation() { StopBusyAnimation(true); }

void CMainFrame::StopBusyAnimation(bool ok) {
    busyTimer_->stop();
    // The failed frame stays on until the next start.
    ShowBusyFrame(ok ? frame::kBusyIdleFrame : frame::kBusyFailedFrame);
}

void CMainFrame::ShowBusyFrame(int frameIndex) {
    busyFrame_ = frameIndex;
    busyAnimation_->setPixmap(QPixmap::fromImage(frame::BusyFrame(frameIndex)));
}

std::string CMainFrame::GetReportNote() const { return frame::ReportNote(g_NewsList); }

// Returns nullptr for an unknown id, unlike the at() lookups elsewhere.
QAction* CMainFrame::CommandAction(int commandId) {
    const auto it = actions_.find(commandId);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::ShowHtmlPopup(const std::string& url) {
    // Two openers are handed over: the in-frame popup, then the browser opener.
    frame::ShowPageSomeWay(url, {[this](const std::string& page, std::string* whyNot) {
                                     return ShowPageInPopup(this, htmlPopup_, page, whyNot);
                                 },
                                 frame::Openers().openWebPage});
}

void CMainFrame::ShowNewsTitle(const std::string& title) {
    // Server text: shown as it is, so '&' is doubled (no mnemonic) and a title
    // too long for the pane ends in an ellipsis.
    QString text = newsButton_->fontMetrics().elidedText(Utf8(title), Qt::ElideRight, 260 - 13 - 16);
    // The elide budget is 260 - 13 - 16 = 231 pixels. Eliding comes before '&' is doubled, so the
    // width measured is that of the text shown.
    newsButton_->setText(text.replace('&', "&&"));
    newsButton_->update();
}

void CMainFrame::OnNewsTimer() {
    // The ticker decides whether a new title or a popup is due.
    const frame::TickAction action = ticker_.Tick();
    if (action.showTitle) ShowNewsTitle(action.title);
    if (!action.popupAddress.empty()) ShowHtmlPopup(action.popupAddress);
}

void CMainFrame::OnNewsClicked() {
    // Each part of the result that is non-empty is acted on, in order: message, popup, browser.
    const frame::ClickAction action = ticker_.Click(platform::kWebSiteUrl);
    if (!action.message.empty()) platform::ShowMessage(action.message);
    if (!action.popupAddress.empty()) ShowHtmlPopup(action.popupAddress);
    // A browser address is opened only through the browser opener, with no popup.
    if (!action.browserAddress.empty()) frame::ShowPageSomeWay(action.browserAddress, {frame::Openers().openWebPage});
}

void CMainFrame::OnShareClicked() {
    // Without a clipboard, nothing is copied, but the message is still shown.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(Utf8(frame::ShareClipboardText()));
    platform::ShowMessage(frame::ShareMessageText());
}

void CMainFrame::OnQuickStart() { ShowHtmlPopup(frame::QuickStartAddress()); }

void CMainFrame::OnHelpInfo() {
    // A missing help file is not reported.
    frame::Openers().openFile(frame::HelpFilePath());
}

void CMainFrame::OnHotKey() {
    const QWidgetList widgets = QApplication::topLevelWidgets();
    std::vector<frame::TopLevelWindow> windows;
    // Window pointers serve as ids. Every top-level widget is included, the frame itself too.
    for (QWidget* w : widgets) windows.push_back({reinterpret_cast<frame::WindowId>(w), w->isVisible()});
    // The frame's own visibility picks the direction: visible hides every visible window, hidden
    // shows the remembered ones.
    const frame::BossKeyStep step = bossKey_.Press(isVisible(), windows);
    for (frame::WindowId id : step.windows) {
        for (QWidget* w : widgets) {
            // Each id from the plan is matched to its widget in the current list.
            if (reinterpret_cast<frame::WindowId>(w) == id) w->setVisible(step.show);
        }
    }
}

bool CMainFrame::event(QEvent* e) {
    // Whatever title is set, the frame shows the product name.
    if (e->type() == QEvent::WindowTitleChange && windowTitle() != QLatin1String(frame::kFrameTitle)) {
        // Setting the title here causes one more WindowTitleChange, which then matches and goes to
        // the base class.
        setWindowTitle(frame::kFrameTitle);
        return true;
    }
    return QMainWindow::event(e);
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    QMainWindow::closeEvent(e);
    // State is saved only when the close is accepted; a refused close leaves the profile as it
    // was.
    if (e->isAccepted()) SaveFrameState();
}

void CMainFrame::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    // After a move or resize, the view is asked to keep its signal window inside the frame.
    KeepSignalWindowInside();
}

void CMainFrame::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    KeepSignalWindowInside();
}

void CMainFrame::KeepSignalWindowInside() {
    // Needs both the hooks and a view set by SetView.
    if (viewHooks_ && view_) viewHooks_->KeepSignalWindowInside();
}
