/*
 * Tests the main frame offscreen with a FakeView as the chart view and a RecordingFrame that notes
 * browser popup addresses instead of opening them. The fixture points QSettings at a per-test
 * temporary directory, replaces the web-page and file openers with recorders, installs a recording
 * message service and clears the global news list before and after each test, so no state carries
 * from one test to the next. The menu bar and toolbar are printed as text and compared whole; the
 * other tests drive tabs, the news ticker, the hot key, the share button, help, the busy animation
 * and saved state, and some save pictures to the artefact directory.
 */
#include "shell/frame/main_frame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <vector>

#include "exchange/fetch/program_directory.h"
#include "exchange/sync/exchange_state.h"
#include "platform/fixed_addresses.h"
#include "platform/process_launch.h"
#include "platform/user_message.h"
#include "shell/frame/external_openers.h"
#include "shell/frame/frame_pictures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_app.h"

namespace {

// Stands in for the chart view: records what the frame asks of it.
class FakeView : public QWidget, public shell::ViewHooks {
public:
    // Each mode request is appended in order, so the tests check both how many switches were asked
    // for and which ones.
    void SetViewMode(int mode) override { modes.push_back(mode); }
    void KeepSignalWindowInside() override { ++keepInside; }
    std::vector<int> modes;
    int keepInside = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

// Records the pages the frame opens in the browser popup.
class RecordingFrame : public CMainFrame {
public:
    // Overriding the popup keeps the embedded browser out of these tests; only the address is
    // kept.
    void ShowHtmlPopup(const std::string& url) override { popups.push_back(url); }
    std::vector<std::string> popups;
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::EnsureWidgetApplication();
        // Set before any frame exists, so whatever a frame saves or reads lands in this test's
        // temporary directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir_.path().string()));
        g_NewsList.clear();
        platform::InstallUserMessageService(&messages_);
        // Both openers report success and only record their argument, in the order of the calls.
        frame::Openers().openWebPage = [this](const std::string& url, std::string*) {
            browser_.push_back(url);
            return true;
        };
        frame::Openers().openFile = [this](const std::filesystem::path& file) {
            files_.push_back(file);
            return true;
        };
        frame_ = MakeFrame();
    }
    void TearDown() override {
        // The frame goes first, while the message service is still installed, so anything it
        // reports while closing is still recorded.
        frame_.reset();
        platform::InstallUserMessageService(nullptr);
        g_NewsList.clear();
    }

    // Uses EXPECT rather than ASSERT because the function returns a value; view_ is reassigned on
    // each call, so after a second call it points at the newest frame's view.
    std::unique_ptr<RecordingFrame> MakeFrame() {
        auto f = std::make_unique<RecordingFrame>();
        EXPECT_TRUE(f->LoadFrame());
        view_ = new FakeView;
        f->SetView(view_, view_);
        return f;
    }

    QTabBar* Tabs() { return frame_->findChild<QTabBar*>("IDC_100"); }
    QToolButton* NewsButton() { return frame_->findChild<QToolButton*>("IDC_3019"); }
    // Clicks the middle of the tab with the mouse, so the frame reacts as it does to a user rather
    // than to a change made in code.
    void ClickTab(int index) {
        QTabBar* tabs = Tabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    testsupport::TempDir dir_;
    platform::RecordingMessageService messages_;
    std::vector<std::string> browser_;
    std::vector<std::filesystem::path> files_;
    std::unique_ptr<RecordingFrame> frame_;
    FakeView* view_ = nullptr;
};

// The menu as text: one item a line, indented by depth, "---" a separator.
void PrintMenu(const QList<QAction*>& actions, int depth, QString& out) {
    // Items of a submenu follow their parent's line one level deeper, two spaces per level; the
    // object name is added only when set, and "icon" only when the action has one.
    for (QAction* a : actions) {
        out += QString(depth * 2, ' ') + (a->isSeparator() ? QString("---") : a->text());
        if (!a->objectName().isEmpty()) out += " [" + a->objectName() + "]";
        if (!a->icon().isNull()) out += " icon";
        out += '\n';
        if (a->menu()) PrintMenu(a->menu()->actions(), depth + 1, out);
    }
}

TEST_F(MainFrameTest, MenuBarTextsNestingNamesAndIcons) {
    QString printed;
    PrintMenu(frame_->menuBar()->actions(), 0, printed);
    EXPECT_EQ(printed.toStdString(),
              "系统\n"
              "  参数设置 [ID_32864] icon\n"
              "  ---\n"
              "  退出 [ID_57665] icon\n"
              "股票池\n"
              "  价值模型\n"
              "    价值模型股票池 [ID_32856]\n"
              "    股票池精选 [ID_32857]\n"
              "  成长模型\n"
              "    成长模型股票池 [ID_32859]\n"
              "    股票池精选 [ID_32860]\n"
              "技术指标\n"
              "  操盘信号 [ID_32799]\n"
              "  主图指标\n"
              "    MA [ID_32780]\n"
              "    BOLL [ID_32781]\n"
              "  副图指标\n"
              "    VOL [ID_32805]\n"
              "    CCI [ID_32782]\n"
              "    KDJ [ID_32783]\n"
              "    MACD [ID_32784]\n"
              "    RSI [ID_32785]\n"
              "  ---\n"
              "  价格复权 [ID_32809] icon\n"
              "工具\n"
              "  生成操盘策略 [ID_32797] icon\n"
              "  查看策略报告 [ID_32807] icon\n"
              "  ---\n"
              "  设为自选股 [ID_32835]\n"
              "  日线数据清理 [ID_32831]\n"
              "  ---\n"
              "  导出操盘策略 [ID_32848]\n"
              "  导入操盘策略 [ID_32849]\n"
              "帮助\n"
              "  使用说明 [ID_32803] icon\n"
              "  咨询与反馈 [ID_32802] icon\n"
              "  关于 Veltram [ID_APP_ABOUT] icon\n");
    // The view finds every action by id; the indicator commands carry a check.
    EXPECT_EQ(frame_->CommandAction(57664)->objectName(), "ID_APP_ABOUT");
    EXPECT_TRUE(frame_->CommandAction(32780)->isCheckable());
    EXPECT_FALSE(frame_->CommandAction(32797)->isCheckable());
    // An id with no action gives a null pointer rather than some other action.
    EXPECT_EQ(frame_->CommandAction(32814), nullptr);
    EXPECT_EQ(frame_->CommandAction(32807)->statusTip().toStdString(), "查看当前股票的操盘策略报告");
}

TEST_F(MainFrameTest, ToolbarOrderLabelsAndPictures) {
    QToolBar* bar = frame_->findChild<QToolBar*>("AFX_IDW_TOOLBAR");
    ASSERT_NE(bar, nullptr);
    // "|" a separator; "+" a label beside the icon.
    QStringList printed;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) {
            printed << "|";
            continue;
        }
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        ASSERT_NE(button, nullptr);
        // The icon must draw at 24 pixels, and its Active picture must differ from the Normal one,
        // so a separate hot picture is in use.
        EXPECT_FALSE(a->icon().pixmap(24, QIcon::Normal).isNull());
        EXPECT_NE(a->icon().pixmap(24, QIcon::Normal).toImage(), a->icon().pixmap(24, QIcon::Active).toImage());
        printed << a->iconText() + (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? "+" : "");
    }
    EXPECT_EQ(printed.join(' ').toStdString(),
              "生成操盘策略+ 策略报告+ | 放大 缩小 左移 右移 | 上一股票 下一股票 | 复权+ | 使用说明+ 反馈+ 退出+");
    EXPECT_EQ(frame_->CommandAction(32789)->toolTip().toStdString(), "放大");
}

TEST_F(MainFrameTest, StatusBarPanesInOrder) {
    // The frame is shown so the status bar lays out its panes; positions and widths are compared
    // only once the animation label is visible.
    frame_->show();
    QStatusBar* bar = frame_->findChild<QStatusBar*>("AFX_IDW_STATUS_BAR");
    ASSERT_NE(bar, nullptr);
    QWidget* animation = bar->findChild<QLabel*>("IDC_135");
    QWidget* news = bar->findChild<QToolButton*>("IDC_3019");
    auto* share = bar->findChild<QToolButton*>("IDC_3018");
    ASSERT_TRUE(animation && news && share);
    ASSERT_TRUE(QTest::qWaitFor([&] { return animation->isVisible(); }, 5000));
    EXPECT_LT(animation->x(), news->x());
    EXPECT_LT(news->x(), share->x());
    EXPECT_EQ(animation->width(), 16);
    EXPECT_EQ(news->width(), 260);
    EXPECT_EQ(share->width(), 140);
    EXPECT_EQ(share->text().toStdString(), "和朋友分享『Veltram』");
    EXPECT_EQ(static_cast<QToolButton*>(news)->text().toStdString(), "访问Veltram操盘网官方网站");
    // The prompt of a command reaches the message pane.
    frame_->CommandAction(32797)->showStatusText(frame_.get());
    EXPECT_EQ(bar->currentMessage().toStdString(), "打开操盘策略生成平台");
}

TEST_F(MainFrameTest, TabsSwitchTheViewAndSelectingInCodeDoesNotCallBack) {
    frame_->show();
    ClickTab(1);
    // Clicking the second tab asks the view for mode 1, and only once.
    EXPECT_EQ(view_->modes, std::vector<int>{1});
    frame_->SelectModeTab(0);
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    // Selecting a tab from code moves the tab bar but asks the view for nothing.
    EXPECT_EQ(view_->modes, std::vector<int>{1});
    ClickTab(0);  // already shown: nothing to switch
    EXPECT_EQ(view_->modes, std::vector<int>{1});
}

TEST_F(MainFrameTest, DraggedTabsStillSelectTheirOwnMode) {
    frame_->show();
    // After the move, the tab at index 0 is the one that was at index 1, so clicking it still asks
    // for mode 1: the mode follows the tab, not its position.
    Tabs()->moveTab(0, 1);  // now "走势图" | "自选股"
    ClickTab(0);
    EXPECT_EQ(view_->modes, std::vector<int>{1});
    frame_->SelectModeTab(0);
    // SelectModeTab picks the tab by its mode, so mode 0 now selects the tab at index 1.
    EXPECT_EQ(Tabs()->tabText(Tabs()->currentIndex()).toStdString(), "自选股");
    ClickTab(1);
    EXPECT_EQ(view_->modes, std::vector<int>{1});
    ClickTab(0);
    // Index 1 was already current, so only the last click asks for a switch.
    EXPECT_EQ(view_->modes, (std::vector<int>{1, 1}));
}

TEST_F(MainFrameTest, TitleStaysTheProductName) {
    frame_->setWindowTitle("无标题 - Veltram");
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Veltram");
}

TEST_F(MainFrameTest, TickerShowsTitlesAndOpensPopupNoticesOnce) {
    // Per the assertions, the entry whose first field is 2 is a popup notice, while the others
    // take turns on the news button.
    g_NewsList = {{0, 1, "第一条", "https://a/1", ""}, {2, 2, "弹出", "https://a/2", ""}, {0, 3, "A&B", "", ""}};
    frame_->OnNewsTimer();
    EXPECT_EQ(NewsButton()->text().toStdString(), "第一条");
    // The notice's address goes to the popup and the notice leaves the list, so the list holds two
    // entries afterwards.
    frame_->OnNewsTimer();  // the notice: opened once, gone, button unchanged
    EXPECT_EQ(frame_->popups, std::vector<std::string>{"https://a/2"});
    EXPECT_EQ(g_NewsList.size(), 2u);
    EXPECT_EQ(NewsButton()->text().toStdString(), "第一条");
    frame_->OnNewsTimer();  // index 1 wraps to 0 in the shorter list
    frame_->OnNewsTimer();
    // Server text is shown as it is: '&' makes no mnemonic.
    EXPECT_EQ(NewsButton()->text().toStdString(), "A&&B");
    EXPECT_EQ(frame_->popups.size(), 1u);
}

TEST_F(MainFrameTest, NewsClickShowsTheTextThenOpensTheAddress) {
    // With no tick yet there is no current entry, so the click opens the web site through the
    // browser recorder.
    frame_->OnNewsClicked();  // before the first tick: the web site
    ASSERT_EQ(browser_.size(), 1u);
    g_NewsList = {{1, 1, "t", "https://a/1", "说明文字"}};
    frame_->OnNewsTimer();
    // With an entry shown, its text appears as a message first, then its address opens in the
    // popup; the browser recorder still holds only the first call.
    frame_->OnNewsClicked();
    EXPECT_EQ(messages_.ShownTexts(), std::vector<std::string>{"说明文字"});
    EXPECT_EQ(frame_->popups, std::vector<std::string>{"https://a/1"});
    EXPECT_EQ(browser_.size(), 1u);
}

TEST_F(MainFrameTest, ShareCopiesTheDownloadAddressAndSaysSo) {
    frame_->findChild<QToolButton*>("IDC_3018")->click();
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    // rfind from position 0 matches only at the start, so this checks that the clipboard text
    // starts with this line.
    EXPECT_EQ(text.rfind("『Veltram策略大师』的下载地址是:\r\n https://", 0), 0u);
    ASSERT_EQ(messages_.ShownTexts().size(), 1u);
    EXPECT_EQ(messages_.ShownTexts()[0],
              "以下内容已经复制到剪贴板，请粘贴到QQ等聊天工具发送给您的朋友：\r\n\r\n" + text);
}

TEST_F(MainFrameTest, QuickStartHelpAndReportNote) {
    frame_->CommandAction(32803)->trigger();
    ASSERT_EQ(frame_->popups.size(), 1u);
    EXPECT_TRUE(frame_->popups[0].ends_with("/qstart.php"));
    frame_->show();
    frame_->activateWindow();
    // F1 reaches the frame only once it is the active window, so the wait has to come before the
    // key press.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    QTest::keyClick(frame_.get(), Qt::Key_F1);
    ASSERT_EQ(files_.size(), 1u);
    EXPECT_TRUE(files_[0].is_absolute());
    EXPECT_EQ(files_[0].filename(), "help.chm");
    // The note is empty with no news and comes from the address of the entry given below once it
    // is in the list.
    EXPECT_EQ(frame_->GetReportNote(), "");
    g_NewsList = {{0, 9999, "", "https://note/", ""}};
    EXPECT_EQ(frame_->GetReportNote(), "https://note/");
}

TEST_F(MainFrameTest, PageGoesToTheDefaultBrowserWhenTheBrowserModuleIsMissing) {
    // The browser could start, but the program directory holds no module.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    fetch::SetProgramDirectoryOverride(dir_.path());
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    frame.ShowHtmlPopup("http://127.0.0.1:9/news%20item.html");
    fetch::SetProgramDirectoryOverride(std::nullopt);
    unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    EXPECT_EQ(browser_, std::vector<std::string>{"http://127.0.0.1:9/news%20item.html"});
    EXPECT_EQ(frame.findChild<QDialog*>("IDD_240"), nullptr);
}

// Where neither the popup nor the desktop's opener can show a page, the
// last line on standard error names the page and both reasons.
TEST_F(MainFrameTest, PageNobodyCanShowIsNamedOnStandardError) {
    // This path does not exist in the temporary directory, so the real opener fails and gives its
    // reason through whyNot.
    const std::string missingOpener = (dir_ / "xdg-open").string();
    frame::Openers().openWebPage = [&missingOpener](const std::string& url, std::string* whyNot) {
        return platform::OpenWebAddress(url, missingOpener, {}, whyNot);
    };
    // With the sandbox switch unset, a root user gets the root reason, anyone else the missing
    // module reason.
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* label;
        bool sandboxOff;  // QTWEBENGINE_DISABLE_SANDBOX=1
        bool click;       // the news button before any news: the web site, no popup
        std::string why;
    };
    const Case cases[] = {
        // label            sandbox off  click  why
        {"no module", true, false,
         "the embedded browser's module cannot be loaded and " + missingOpener + " is missing"},
        {"root", false, false,
         root ? "the embedded browser cannot start as root and " + missingOpener + " is missing"
              : "the embedded browser's module cannot be loaded and " + missingOpener + " is missing"},
        {"news click", false, true, missingOpener + " is missing"},
    };
    fetch::SetProgramDirectoryOverride(dir_.path());  // no module here
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.sandboxOff)
            setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        else
            unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame());
        // Before any news a click opens the web site, so that is the address expected on standard
        // error.
        const std::string url = c.click ? platform::kWebSiteUrl : "https://127.0.0.1:9/news.html";
        ::testing::internal::CaptureStderr();
        if (c.click)
            frame.OnNewsClicked();
        else
            frame.ShowHtmlPopup(url);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(said.empty());
        ASSERT_EQ(said.back(), '\n');
        // Two lines "a\nb\n" give a size of 4; the search from index 2 finds the newline at 1, so
        // the last line starts at 2 and reads "b\n".
        const std::size_t lastLine = said.rfind('\n', said.size() - 2) + 1;  // 0 when it is the only line
        EXPECT_EQ(said.substr(lastLine), "tarnwick: cannot show " + url + ": " + c.why + "\n") << said;
    }
    fetch::SetProgramDirectoryOverride(std::nullopt);
    unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

TEST_F(MainFrameTest, BusyAnimationPlaysAndStopsOnDoneOrFailed) {
    // The counter starts at 1 and must reach 2 within two seconds of starting; the stop with false
    // through the hooks leaves 0, the plain stop leaves 1.
    EXPECT_EQ(frame_->BusyFrame(), 1);
    frame_->StartBusyAnimation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->BusyFrame() == 2; }, 2000));
    shell::FrameHooks* hooks = frame_.get();  // as the view calls it
    hooks->StopBusyAnimation(false);
    EXPECT_EQ(frame_->BusyFrame(), 0);
    frame_->StartBusyAnimation();
    frame_->StopBusyAnimation();
    EXPECT_EQ(frame_->BusyFrame(), 1);
}

TEST_F(MainFrameTest, MovingTheFrameKeepsTheSignalWindowInside) {
    frame_->show();
    // Showing may already have asked for this, so the count is compared with its value just before
    // the resize.
    const int before = view_->keepInside;
    frame_->resize(frame_->width() + 40, frame_->height());
    EXPECT_GT(view_->keepInside, before);
}

TEST_F(MainFrameTest, BossKeyShowsAgainOnlyWhatItHid) {
    frame_->show();
    QWidget shown, closedByUser;
    shown.show();
    closedByUser.show();
    closedByUser.hide();
    // The first call hides the frame and every other shown window; the second shows only those it
    // hid, so the window closed before stays closed.
    frame_->OnHotKey();
    EXPECT_FALSE(frame_->isVisible());
    EXPECT_FALSE(shown.isVisible());
    frame_->OnHotKey();
    EXPECT_TRUE(frame_->isVisible());
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(closedByUser.isVisible());
}

TEST_F(MainFrameTest, SavedStateComesBackOnTheNextStart) {
    // Starts from empty settings in the temporary directory; closing the frame writes the size,
    // toolbar and button state under three keys.
    frame_->ShowWithSavedState();
    frame_->resize(900, 640);
    frame_->findChild<QToolBar*>("AFX_IDW_TOOLBAR")->hide();
    frame_->SetToolbarButtonShown(32789, false);
    frame_->close();
    frame_.reset();
    QSettings profile("Corvanti", "Veltram");
    EXPECT_TRUE(profile.contains("FrameWndState"));
    EXPECT_TRUE(profile.contains("RebarState"));
    EXPECT_TRUE(profile.contains("ToolbarState2"));

    // A fresh frame reading the same settings must come back at the same size, with the toolbar
    // hidden and the zoom-in button alone off the toolbar.
    frame_ = MakeFrame();
    frame_->ShowWithSavedState();
    EXPECT_EQ(frame_->size(), QSize(900, 640));
    EXPECT_TRUE(frame_->findChild<QToolBar*>("AFX_IDW_TOOLBAR")->isHidden());
    EXPECT_FALSE(frame_->IsToolbarButtonShown(32789));
    EXPECT_TRUE(frame_->IsToolbarButtonShown(32790));
}

TEST_F(MainFrameTest, UserTakesAButtonOffTheToolbarAndPutsItBack) {
    // The frame's context menu lists the toolbar buttons as checked items; unticking one takes
    // that button off the toolbar.
    std::unique_ptr<QMenu> menu(frame_->createPopupMenu());
    QAction* zoomIn = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text() == QString::fromUtf8("放大")) zoomIn = a;
    }
    ASSERT_NE(zoomIn, nullptr);
    EXPECT_TRUE(zoomIn->isChecked());
    zoomIn->trigger();
    EXPECT_FALSE(frame_->IsToolbarButtonShown(32789));
    // The command itself stays: the menu and the view still reach it.
    EXPECT_NE(frame_->CommandAction(32789), nullptr);
    frame_->SetToolbarButtonShown(32789, true);
    QToolBar* bar = frame_->findChild<QToolBar*>("AFX_IDW_TOOLBAR");
    // The button put back returns to its old place, index 3, after the two labelled buttons and
    // the separator, not at the end of the bar.
    EXPECT_EQ(bar->actions().at(3), frame_->CommandAction(32789));
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(frame_->CommandAction(32797)));
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

// Screenshots to look at: the frame, and the frame with the indicator menu open.
TEST_F(MainFrameTest, Screenshots) {
    g_NewsList = {{0, 1, "沪深两市今日成交额突破万亿元", "https://a/1", ""}};
    frame_->resize(1000, 640);
    frame_->show();
    // One tick puts the headline on the news button before the picture is taken.
    frame_->OnNewsTimer();
    frame_->StartBusyAnimation();
    QApplication::processEvents();
    const QImage whole = frame_->grab().toImage();
    ASSERT_TRUE(whole.save(TW_ARTEFACT_DIR "/main_frame.png"));
    // The tabs and the status bar, enlarged.
    const QImage bottom = whole.copy(0, whole.height() - 60, whole.width(), 60);
    ASSERT_TRUE(bottom.scaled(bottom.size() * 2).save(TW_ARTEFACT_DIR "/main_frame_bottom_x2.png"));

    // Index 2 is the indicator menu, the third entry in the menu bar listing above.
    QAction* indicators = frame_->menuBar()->actions().at(2);
    QMenu* menu = indicators->menu();
    frame_->menuBar()->setActiveAction(indicators);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
    QImage shot = frame_->grab().toImage();
    QPainter p(&shot);
    // The open menu is a separate window that the frame's grab leaves out, so it is drawn onto the
    // picture at its place mapped into frame coordinates.
    p.drawPixmap(frame_->mapFromGlobal(menu->pos()), menu->grab());
    p.end();
    menu->hide();
    ASSERT_TRUE(shot.save(TW_ARTEFACT_DIR "/main_frame_menu.png"));
}

// A sheet of the drawn pictures, enlarged, to look at: the four toolbar
// strips, the busy frames, the two button bitmaps and the band background.
TEST(FramePictures, Sheet) {
    testsupport::EnsureWidgetApplication();
    QImage sheet(1100, 520, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    int y = 10;
    for (int size : {16, 24}) {
        for (bool hot : {false, true}) {
            const QImage strip = frame::ToolbarStrip(size, hot);
            // A strip holds 15 square pictures side by side, each as tall as the size asked for.
            ASSERT_EQ(strip.size(), QSize(size * 15, size));
            p.drawImage(QRect(10, y, strip.width() * 3, size * 3), strip);
            y += size * 3 + 8;
        }
    }
    // All 21 busy frames are checked to be 12 by 12 and are drawn three times larger in one row.
    for (int i = 0; i < 21; ++i) {
        const QImage busy = frame::BusyFrame(i);
        ASSERT_EQ(busy.size(), QSize(12, 12));
        p.drawImage(QRect(10 + i * 40, y, 36, 36), busy);
    }
    y += 44;
    p.drawImage(QRect(10, y, 36, 36), frame::ShareBitmap());
    p.drawImage(QRect(60, y, 39, 42), frame::NewsBitmap());
    const QImage band = frame::RebarBackground(QApplication::palette());
    ASSERT_EQ(band.size(), QSize(640, 125));
    // Two neighbouring pixels in one row differ, which shows that the background mixes two
    // colours.
    EXPECT_NE(band.pixel(0, 60), band.pixel(1, 60));  // two colours mixed
    p.drawImage(QPoint(120, y), band);
    p.end();
    ASSERT_TRUE(sheet.save(TW_ARTEFACT_DIR "/frame_pictures.png"));
}

}  // namespace
