// The user's road through the real program, step by step: start page with
// the first synchronisation, the home list, a stock's chart with its
// indicators, a strategy evolved and saved in the wizard, its markers and
// signal on the chart, export and import of the strategy, a page in the
// browser popup, switching stocks, and quitting. Built into the walk program only; the program's own
// start-up runs unchanged and this road starts from its first event.
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <memory>
#include <sstream>

#include "shell/frame/main_frame.h"
#include "shell/panes/screen_set.h"
#include "shell/view/home_list_ctrl.h"
#include "shell/view/tarnwick_view.h"
#include "tests/walk/walk_driver.h"
#include "tools/loopback_server/http_server.h"

namespace walk {
namespace {

// The favourites the sample data directory starts with.
constexpr int kFavourites = 6;

// Looks for a label first, then any button, by object name. Because Control returns nullptr for a
// null window, this also gives an empty string when the window is absent.
QString Text(QWidget* window, const char* name) {
    if (auto* label = Control<QLabel>(window, name)) return label->text();
    if (auto* button = Control<QAbstractButton>(window, name)) return button->text();
    return QString();
}

// Returns false for a missing control as well as a disabled one, so a predicate using it also
// waits for the control to appear.
bool Enabled(QWidget* window, const char* name) {
    auto* control = Control<QWidget>(window, name);
    return control && control->isEnabled();
}

QWidget* StartPage() { return Window("IDD_195"); }

// Returns null until a visible main window exists, which lets the predicates below poll before the
// frame opens.
CTarnwickView* View() {
    auto* frame = WindowOf<QMainWindow>();
    return frame ? frame->findChild<CTarnwickView*>() : nullptr;
}

// Holds only when the view exists, its sync runner is idle and no synchronisation is running. The
// predicates use it to wait for background work to finish.
bool Settled() { return View() && View()->SyncRunnerIdle() && !View()->Syncing(); }

// Returns an empty string for a cell without an item. ListRowOf treats column 1 as the stock code.
QString Cell(int row, int column) {
    QTableWidgetItem* item = View()->HomeList()->item(row, column);
    return item ? item->text() : QString();
}

// Returns -1 when no row's column 1 equals the code.
int ListRowOf(const QString& code) {
    for (int row = 0; row < View()->HomeList()->rowCount(); ++row)
        if (Cell(row, 1) == code) return row;
    return -1;
}

// Returns an empty string while the signal window is not visible, because Window then returns
// null.
QString Signal(const char* name) { return Text(Window("IDD_217"), name); }

// The stock whose chart is shown, as the signal window names it.
bool ShowsStock(const QString& code) { return Settled() && View()->Mode() == 1 && Signal("IDC_1040") == code; }

bool ActionChecked(const char* name) {
    auto* action = WindowOf<QMainWindow>()->findChild<QAction*>(name);
    return action && action->isChecked();
}

// Pixels of exactly that colour in the last chart picture.
int ChartPixels(Argb colour) {
    // Compares whole ARGB values, alpha included, against the chart picture the view last drew,
    // reading each scan line as 32-bit pixels.
    const QImage& chart = View()->LastChartImage();
    int count = 0;
    for (int y = 0; y < chart.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(chart.constScanLine(y));
        for (int x = 0; x < chart.width(); ++x)
            if (line[x] == colour) ++count;
    }
    return count;
}

// Pixels of exactly that colour on the screen inside the view.
int ScreenPixels(Argb colour) {
    // Works on the view's rectangle in screen coordinates, with the grab converted to RGB32 so
    // each pixel is one QRgb. Rows and columns are clipped at the image edge. Alpha is forced to
    // opaque before comparing, so the colour must have full alpha, such as 0xFFFF0000.
    const QRect area(View()->mapToGlobal(QPoint(0, 0)), View()->size());
    const QImage screen =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = area.left(); x <= area.right() && x < screen.width(); ++x)
            if ((line[x] | 0xFF000000u) == colour) ++count;
    }
    return count;
}

// Red up and cyan-green down candles, drawn and on the screen.
void ExpectCandles(Checks& c) {
    // The thresholds are pixel counts: more than 500 down-fill pixels and more than 2000 up-pen
    // pixels. They are checked in the drawn picture and again on the screen, so a picture that was
    // drawn but never shown fails the last check.
    c.Expect(ChartPixels(g_ScreenSet.downFillColor) > 500, "cyan-green down candles on the chart");
    c.Expect(ChartPixels(g_ScreenSet.upPenColor) > 2000, "red up candles on the chart");
    c.Expect(ScreenPixels(g_ScreenSet.downFillColor) > 500 && ScreenPixels(g_ScreenSet.upPenColor) > 2000,
             "the candles reached the screen");
}

std::vector<Step> StartUp() {
    // The first step has no action because the program opens the start page itself; the step waits
    // up to 15 s for IDC_1037 to be enabled. The next step clicks that control and allows 60 s for
    // the synchronisation to report completion. The last two steps enter the main window and read
    // the home list.
    return {
        {"start-page", nullptr, [] { return Enabled(StartPage(), "IDC_1037"); },
         [](Checks& c) {
             QWidget* page = StartPage();
             const QString status = Text(page, "IDC_1036");
             c.Expect(status.startsWith("服务器最新收盘数据"), "status line: " + status.toStdString());
             c.Expect(status.contains("★数据需要同步★"), "an empty database needs a synchronisation");
             c.Expect(Text(page, "IDC_1038") == "登录", "start button reads 登录");
             c.Expect(Enabled(page, "IDC_1038") && Enabled(page, "IDC_1050"), "start and server switch enabled");
         },
         15000},
        {"start-page-synchronised", [] { Click(Control<QWidget>(StartPage(), "IDC_1037")); },
         [] { return Text(StartPage(), "IDC_1036") == "日线数据同步更新完毕。" && Enabled(StartPage(), "IDC_1037"); },
         [](Checks& c) {
             QWidget* page = StartPage();
             c.Expect(Enabled(page, "IDC_1038") && Enabled(page, "IDC_1050"), "all buttons enabled again");
             // Prefixing "0" turns an empty result from a failed query into 0 rather than letting
             // std::stoi throw. For example, "1234" becomes "01234", which is 1234.
             c.Expect(std::stoi("0" + Scalar("SELECT COUNT(*) FROM STOCKCODE")) > kFavourites, "code list stored");
             // Distinct codes in SECRET that have at least one DAILY row with the same market and
             // code must number exactly kFavourites, compared as text such as "6".
             c.Expect(Scalar("SELECT COUNT(DISTINCT A.CODE) FROM SECRET A JOIN DAILY B ON A.MARKET = B.MARKET AND "
                             "A.CODE = B.CODE") == std::to_string(kFavourites),
                      "every favourite has its daily bars");
             // More than 500 rows per favourite on average, which means over 3000 rows in DAILY.
             c.Expect(std::stoi("0" + Scalar("SELECT COUNT(*) FROM DAILY")) > kFavourites * 500, "years of bars");
             c.Expect(Scalar("SELECT COUNT(*) FROM SECRET WHERE UDAY > 0") == std::to_string(kFavourites),
                      "every favourite's signal refreshed (UDAY)");
         },
         60000},
        {"main-window", [] { Click(Control<QWidget>(StartPage(), "IDC_1038")); },
         [] { return !StartPage() && WindowOf<QMainWindow>(); },
         [](Checks& c) {
             auto* frame = WindowOf<QMainWindow>();
             c.Expect(frame->windowTitle() == "Veltram", "window title: " + frame->windowTitle().toStdString());
         },
         15000},
        {"home-list", nullptr, [] { return Settled(); },
         [](Checks& c) {
             CHomeListCtrl* list = View()->HomeList();
             c.Expect(View()->Mode() == 0 && list->isVisible(), "the program opens on the home list");
             c.Expect(list->rowCount() == kFavourites, "one line per favourite");
             for (int row = 0; row < list->rowCount(); ++row) {
                 const std::string line = Cell(row, 1).toStdString();
                 c.Expect(!Cell(row, 2).isEmpty(), line + ": name shown");
                 c.Expect(Cell(row, 4).toDouble() > 0, line + ": close shown");
                 c.Expect(Cell(row, 6).toDouble() > 0, line + ": previous close shown");
                 c.Expect(Cell(row, 10).toDouble() > 0, line + ": volume shown");
             }
         },
         30000},
    };
}

// The stock the walk evolves a strategy for.
const QString kStock = "600036";

// A click on the favourite's line, then Enter.
void OpenFromList(const QString& code) {
    // Posted so it runs inside whichever loop is active. A code missing from the list does
    // nothing, and the step then times out. The click hits the centre of the code cell, and Return
    // goes to whichever widget then has focus.
    QTimer::singleShot(0, [code] {
        CHomeListCtrl* list = View()->HomeList();
        const int row = ListRowOf(code);
        if (row < 0) return;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row, 1)).center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
}

// The checks accept any of these four words, since only the stored value has to match the shown
// one.
const QStringList kSignalWords = {"买入", "卖出", "持有", "观望"};

std::vector<Step> Chart() {
    std::vector<Step> steps = {
        {"chart", [] { OpenFromList(kStock); }, [] { return ShowsStock(kStock); },
         [](Checks& c) {
             c.Expect(Window("IDD_217") != nullptr, "the signal window is shown with the chart");
             c.Expect(Signal("IDC_1039") == "招商银行", "signal window names the stock");
             c.Expect(View()->IndicatorPane().IsIndicatorShown("VOL"), "VOL below the candles");
             c.Expect(ActionChecked("ID_32809"), "dividend-adjusted prices after the synchronisation");
             ExpectCandles(c);
         },
         30000},
    };
    // Each indicator as the user picks it from the menu: main chart first,
    // then each sub-chart, ending with the one the program starts with.
    struct Pick {
        const char* name;
        const char* action;
        const char* replaced;
    };
    // Each entry gives the indicator expected after the command, its menu action, and the
    // indicator it must have replaced. The entries chain, each replacing the previous one in the
    // same pane, and the last restores VOL in the sub-chart.
    const Pick picks[] = {
        // name  action      replaces
        {"BOLL", "ID_32781", "MA"},  {"MA", "ID_32780", "BOLL"}, {"MACD", "ID_32784", "VOL"},
        {"KDJ", "ID_32783", "MACD"}, {"CCI", "ID_32782", "KDJ"}, {"RSI", "ID_32785", "CCI"},
        {"VOL", "ID_32805", "RSI"},
    };
    for (const Pick& pick : picks) {
        // Each lambda captures pick by value because picks is a local array that ends with Chart.
        // These steps give no limit, so the default 10000 ms applies.
        steps.push_back({std::string("indicator-") + pick.name, [pick] { Command(pick.action); },
                         [pick] { return View()->IndicatorPane().IsIndicatorShown(pick.name); },
                         [pick](Checks& c) {
                             CIndicatorPane& pane = View()->IndicatorPane();
                             c.Expect(!pane.IsIndicatorShown(pick.replaced), std::string(pick.replaced) + " replaced");
                             c.Expect(ActionChecked(pick.action), "menu entry checked");
                             c.Expect(pane.IsIndicatorShown("BS"), "trade signals stay shown");
                             ExpectCandles(c);
                         }});
    }
    return steps;
}

// Returns an empty string when the edit is missing.
QString EditText(QWidget* window, const char* name) {
    auto* edit = Control<QPlainTextEdit>(window, name);
    return edit ? edit->toPlainText() : QString();
}

QWidget* Wizard() { return Window("IDD_168"); }

// Holds only when the wizard is visible and the named page widget is visible inside it, which is
// how the current page is told apart.
bool PageShown(const char* page) {
    auto* shown = Control<QWidget>(Wizard(), page);
    return shown && shown->isVisible();
}

// SQL condition for the walked stock's rows, appended after WHERE by the checks.
const char kStockRow[] = "MARKET = 'SS' AND CODE = '600036' AND VRSN = 1106";

std::vector<Step> StrategyWizard() {
    return {
        {"wizard", [] { Command("ID_32797"); }, [] { return Wizard() && PageShown("IDD_169"); },
         [](Checks& c) {
             QWidget* w = Wizard();
             c.Expect(w->windowTitle() == "操盘策略生成平台", "wizard caption");
             c.Expect(Text(w, "IDC_1061") == "最大策略搜索深度：10",
                      "search depth: " + Text(w, "IDC_1061").toStdString());
             // Accepts any start date written as yyyy-mm-dd, but requires the exact end date.
             c.Expect(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} - 2026-12-11$").match(Text(w, "IDC_1044")).hasMatch(),
                      "interval up to the newest day: " + Text(w, "IDC_1044").toStdString());
             c.Expect(!Enabled(w, "IDC_12323") && Enabled(w, "IDC_12324") && !Enabled(w, "IDC_12325"),
                      "first page: back and finish disabled");
         }},
        {"wizard-evolution", [] { Click(Control<QWidget>(Wizard(), "IDC_12324")); },
         [] {
             // Waits for the evolution page, the expected caption on IDC_1020 with that control
             // enabled, and a non-empty IDC_1022. The step allows 120 s for this.
             return PageShown("IDD_170") && Text(Wizard(), "IDC_1020") == "生成策略" && Enabled(Wizard(), "IDC_1020") &&
                    !Text(Wizard(), "IDC_1022").isEmpty();
         },
         [](Checks& c) {
             c.Expect(Enabled(Wizard(), "IDC_12324"), "next enabled after the run");
             c.Expect(Text(Wizard(), "IDC_1022").contains("600036"),
                      "status names the stock: " + Text(Wizard(), "IDC_1022").toStdString());
         },
         120000},
        {"wizard-report", [] { Click(Control<QWidget>(Wizard(), "IDC_12324")); }, [] { return PageShown("IDD_172"); },
         [](Checks& c) {
             const QString report = EditText(Wizard(), "IDC_1001");
             c.Expect(report.startsWith("=========操盘策略生成报告========="), "report heading");
             c.Expect(report.contains("生成对象: 600036 招商银行"), "report names the stock");
             c.Expect(Enabled(Wizard(), "IDC_1026") && Enabled(Wizard(), "IDC_12325"), "save and finish enabled");
         }},
        {"wizard-saved", [] { Click(Control<QWidget>(Wizard(), "IDC_1026")); },
         [] { return !Enabled(Wizard(), "IDC_1026"); },
         [](Checks& c) {
             // The save counts as done once the save control is disabled. The checks then require
             // the stored gene length, exactly one row whose CRPT contains the report heading, and
             // as many TRADELOG rows as the wizard's trade table has lines.
             const std::string row = kStockRow;
             c.Expect(Scalar("SELECT LENGTH(GENE) FROM SECRET WHERE " + row) == "138", "three genes of 23 stored");
             c.Expect(Scalar("SELECT COUNT(*) FROM SECRET WHERE " + row + " AND CRPT LIKE '%操盘策略生成报告%'") == "1",
                      "report stored");
             // If the trade table is missing, the null test fails the check instead of
             // dereferencing it.
             auto* trades = Control<QTableWidget>(Wizard(), "IDC_1000");
             c.Expect(
                 trades && Scalar("SELECT COUNT(*) FROM TRADELOG WHERE " + row) == std::to_string(trades->rowCount()),
                 "one stored trade per line of the trade list");
         }},
        {"wizard-finished", [] { Click(Control<QWidget>(Wizard(), "IDC_12325")); }, [] { return !Wizard(); },
         [](Checks& c) {
             const QString word = Signal("IDC_1041");
             c.Expect(kSignalWords.contains(word), "signal word: " + word.toStdString());
             // The stored INDI text must equal the shown word exactly.
             c.Expect(Scalar(std::string("SELECT INDI FROM SECRET WHERE ") + kStockRow) == word.toStdString(),
                      "the stored signal is the one shown");
             c.Expect(View()->IndicatorPane().IsIndicatorShown("BS"), "trade signals shown");
             // The expected colour is opaque red for 买入, 0xFF008000 for 卖出, and yellow for either
             // of the other two words. More than 30 such pixels must appear in the chart picture.
             const Argb wordColour = word == "买入" ? 0xFFFF0000 : word == "卖出" ? 0xFF008000 : 0xFFFFFF00;
             c.Expect(ChartPixels(wordColour) > 30, "the signal word drawn on the chart");
             ExpectCandles(c);
         }},
    };
}

// Falls back to the current directory when TARNWICK_WALK_ARTEFACTS is unset, while StartWalk falls
// back to walk-artefacts. The export and import steps both use this path, so they agree with each
// other.
QString StrategyFile() { return qEnvironmentVariable("TARNWICK_WALK_ARTEFACTS", ".") + "/walk.opx"; }

QFileDialog* FileDialog() { return WindowOf<QFileDialog>(); }

// The file dialog as the user fills it: the name typed, then Enter.
void ChooseFile(const QString& path) {
    // Types the path into the dialog's child named fileNameEdit and presses Return. When no such
    // child exists nothing is typed, and the step's predicate times out.
    QTimer::singleShot(0, [path] {
        auto* name = Control<QLineEdit>(FileDialog(), "fileNameEdit");
        if (!name) return;
        name->setFocus();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// Returns the text of the dialog's IDC_1052 edit, or an empty string when it is absent.
QString Log(QWidget* dialog) { return EditText(dialog, "IDC_1052"); }

// Returns -1 when the list or its model is missing, so a comparison with 1 fails until the list is
// filled.
int ListRows(QWidget* dialog) {
    auto* list = Control<QAbstractItemView>(dialog, "IDC_1051");
    return list && list->model() ? list->model()->rowCount() : -1;
}

// Assumes the list and its model exist; it is used only in checks and predicates after ListRows or
// the dialog was found.
QString ListCell(QWidget* dialog, int row, int column) {
    auto* list = Control<QAbstractItemView>(dialog, "IDC_1051");
    return list->model()->index(row, column).data().toString();
}

// The stored strategy before the export, to compare after the import.
std::string g_exportedGenes;

std::vector<Step> StrategyFiles() {
    return {
        {"export", [] { Command("ID_32848"); }, [] { return Window("IDD_246"); },
         [](Checks& c) {
             QWidget* d = Window("IDD_246");
             c.Expect(d->windowTitle() == "操盘策略导出", "export caption");
             c.Expect(ListRows(d) == 1 && ListCell(d, 0, 0) == "600036", "the one stored strategy listed");
             // Snapshot of the hex gene joined to CRPT, taken in the export step's check. The
             // imported step compares against it, so the export must run before the import.
             g_exportedGenes = Scalar(std::string("SELECT HEX(GENE) || CRPT FROM SECRET WHERE ") + kStockRow);
         }},
        {"export-file-dialog",
         [] {
             // Both clicks are queued and run in this order. The shown predicate waits for the
             // file dialog to appear.
             Click(Control<QWidget>(Window("IDD_246"), "IDC_1053"));
             Click(Control<QWidget>(Window("IDD_246"), "IDC_1057"));
         },
         [] { return FileDialog(); }, nullptr},
        {"export-file-chosen", [] { ChooseFile(StrategyFile()); },
         [] { return !FileDialog() && Control<QLineEdit>(Window("IDD_246"), "IDC_1056")->text() == StrategyFile(); },
         nullptr},
        {"exported", [] { Click(Control<QWidget>(Window("IDD_246"), "IDOK")); },
         [] { return Log(Window("IDD_246")).startsWith("成功完成导出操盘策略到文件。"); },
         [](Checks& c) {
             QFile file(StrategyFile());
             c.Expect(file.open(QIODevice::ReadOnly), "the strategy file exists");
             const QByteArray bytes = file.readAll();
             // The file must start with exactly this declaration and root tag, with CRLF line
             // ends, and must end with the closing tag and no trailing newline.
             c.Expect(bytes.startsWith("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<root>\r\n"), "file heading");
             c.Expect(bytes.contains("<code>600036</code>") && bytes.endsWith("</root>"), "one record, closed");
         }},
        {"export-closed", [] { Press(Qt::Key_Escape); }, [] { return !Window("IDD_246"); }, nullptr},
        {"home-list-for-import", [] { Press(Qt::Key_Return); }, [] { return View()->Mode() == 0; }, nullptr},
        {"import-file-dialog",
         [] {
             // The command posts its own trigger, and the click is posted from a further posted
             // call, so it runs after the trigger. If the dialog is modal, the click runs inside
             // its loop, once Window("IDD_247") can find it.
             Command("ID_32849");
             QTimer::singleShot(0, [] { Click(Control<QWidget>(Window("IDD_247"), "IDC_1057")); });
         },
         [] { return Window("IDD_247") && FileDialog(); }, nullptr},
        {"import-file-read", [] { ChooseFile(StrategyFile()); },
         [] { return !FileDialog() && ListRows(Window("IDD_247")) == 1; },
         [](Checks& c) {
             QWidget* d = Window("IDD_247");
             c.Expect(d->windowTitle() == "操盘策略导入", "import caption");
             c.Expect(ListCell(d, 0, 0) == "600036" && ListCell(d, 0, 1) == "招商银行", "the file's strategy listed");
         }},
        {"imported",
         [] {
             // The two clicks are queued in order and run one after the other inside the import
             // dialog's loop.
             Click(Control<QWidget>(Window("IDD_247"), "IDC_1053"));
             Click(Control<QWidget>(Window("IDD_247"), "IDOK"));
         },
         [] { return Log(Window("IDD_247")).startsWith("成功从文件中导入操盘策略。"); },
         [](Checks& c) {
             // Equal only when the gene and the report text round-trip unchanged through the file.
             c.Expect(Scalar(std::string("SELECT HEX(GENE) || CRPT FROM SECRET WHERE ") + kStockRow) == g_exportedGenes,
                      "the imported strategy is the exported one");
             c.Expect(Scalar(std::string("SELECT COUNT(*) FROM TRADELOG WHERE ") + kStockRow) != "0",
                      "trades imported");
         }},
        {"import-closed", [] { Press(Qt::Key_Escape); }, [] { return !Window("IDD_247"); },
         [](Checks& c) {
             c.Expect(View()->Mode() == 0 && ListRowOf(kStock) >= 0, "home list rebuilt with the stock");
         }},
    };
}

// The web engine comes with the browser module, on the first page shown.
bool WebEngineLoaded() {
    // Reads this process's Linux memory map and looks for the web engine library among the mapped
    // files, which tells whether it has been loaded yet.
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libQt6WebEngine") != std::string::npos;
}

// The page the browser popup shows, served by the walk itself.
loopback::HttpServer& PageServer() {
    // One server for the whole walk, created on first use and kept until the program ends.
    static loopback::HttpServer server(std::chrono::minutes(10));
    return server;
}

// Overwritten in the popup step's action before the page opens. Starting as true makes the check
// fail if the action never ran.
bool g_webEngineAtStart = true;

std::vector<Step> BrowserPopup() {
    return {
        {"browser-popup",
         [] {
             // Sampled immediately before the popup is requested, so the check can tell that the
             // library arrived with the popup.
             g_webEngineAtStart = WebEngineLoaded();
             // The same encoded path string is used both for the registered response and for the
             // URL handed to the popup.
             PageServer().SetResponse(
                 "/news/2024%20spring.html",
                 loopback::HttpResponse::Of(200,
                                            "<html><head><meta charset='utf-8'><title>快速入门</title></head>"
                                            "<body><h1>快速入门</h1><p>示例页面</p></body></html>",
                                            {{"Content-Type", "text/html; charset=utf-8"}}));
             // The road of a news item or the quick-start page.
             if (auto* frame = WindowOf<CMainFrame>())
                 frame->ShowHtmlPopup(PageServer().Url("/news/2024%20spring.html"));
         },
         [] { return Window("IDD_240") && Window("IDD_240")->windowTitle() == "Veltram - 快速入门"; },
         [](Checks& c) {
             c.Expect(!g_webEngineAtStart, "no web engine before the first page");
             c.Expect(WebEngineLoaded(), "the web engine came with the browser module");
             // Parent is compared with the visible CMainFrame, so a popup shown as its own top
             // level fails.
             c.Expect(Window("IDD_240")->parentWidget() == WindowOf<CMainFrame>(), "the popup belongs to the frame");
         },
         60000},
        {"browser-popup-closed",
         [] {
             // Closes the popup as its close box would. If no popup is visible there is nothing to
             // do, and the predicate already holds.
             if (QWidget* popup = Window("IDD_240")) popup->close();  // its close box
         },
         [] { return !Window("IDD_240"); }, nullptr},
    };
}

QWidget* QuickSearch() { return Window("IDD_144"); }

std::vector<Step> Switching() {
    return {
        {"chart-signal-refreshed", [] { OpenFromList(kStock); }, [] { return ShowsStock(kStock); },
         [](Checks& c) {
             // The import left the signal empty; showing the stock replays it.
             const QString word = Signal("IDC_1041");
             c.Expect(kSignalWords.contains(word), "signal word after the synchronisation: " + word.toStdString());
             c.Expect(Scalar(std::string("SELECT INDI FROM SECRET WHERE ") + kStockRow) == word.toStdString(),
                      "the stored signal is the one shown");
             ExpectCandles(c);
         },
         30000},
        {"page-down", [] { Press(Qt::Key_PageDown); }, [] { return ShowsStock("600519"); },
         [](Checks& c) {
             // Page Down on the chart is expected to show 600519. Its empty signal word is checked
             // as the absence of a stored strategy.
             c.Expect(Signal("IDC_1039") == "贵州茅台", "the next favourite");
             c.Expect(Signal("IDC_1041").isEmpty(), "no signal without a strategy");
             ExpectCandles(c);
         },
         30000},
        {"page-up", [] { Press(Qt::Key_PageUp); }, [] { return ShowsStock(kStock); },
         [](Checks& c) { c.Expect(kSignalWords.contains(Signal("IDC_1041")), "the strategy's signal again"); }, 30000},
        {"quick-search", [] { Type("300750"); },
         [] { return QuickSearch() && Control<QLineEdit>(QuickSearch(), "IDC_1001")->text() == "300750"; },
         [](Checks& c) {
             // Typing digits on the chart is expected to open the quick search window. Because
             // Type delivers each key to whatever has focus when it fires, the later digits reach
             // that window's edit, and the step waits until the edit holds all six.
             auto* list = Control<QAbstractItemView>(QuickSearch(), "IDC_1000");
             c.Expect(list && list->model()->rowCount() == 1, "one stock matches the code");
             c.Expect(
                 list && list->currentIndex().row() == 0 && list->model()->index(0, 0).data().toString() == "300750",
                 "the match selected");
         }},
        {"quick-search-picked", [] { Press(Qt::Key_Return); }, [] { return !QuickSearch() && ShowsStock("300750"); },
         [](Checks& c) {
             c.Expect(Signal("IDC_1039") == "宁德时代", "the chosen stock's chart");
             ExpectCandles(c);
         },
         30000},
    };
}

// Concatenates the parts in road order. Each part starts from the state the previous part left,
// for example the imports expect the strategy the wizard saved.
std::vector<Step> Road() {
    std::vector<Step> steps = StartUp();
    for (auto&& part : {Chart(), StrategyWizard(), StrategyFiles(), BrowserPopup(), Switching()})
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

// The menu's 退出, as the user quits.
void Quit() {
    // Uses the main window's exit action when it exists, and closes the frame otherwise. With no
    // visible main window, nothing happens.
    auto* frame = WindowOf<QMainWindow>();
    if (frame && frame->findChild<QAction*>("ID_57665"))
        Command("ID_57665");
    else if (frame)
        frame->close();
}

}  // namespace

// The driver is parented to the application object so it lives until shutdown. The artefact path
// defaults to walk-artefacts when the environment variable is unset.
void StartWalk() {
    const QString artefacts = qEnvironmentVariable("TARNWICK_WALK_ARTEFACTS", "walk-artefacts");
    auto* driver = new Driver(Road(), Quit, artefacts);
    driver->setParent(QCoreApplication::instance());
    driver->Start();
}

}  // namespace walk

// Runs when the application object is built: the walk begins with the
// first event the program's own start-up processes.
static void QueueWalk() {
    // A queued call cannot run inside the application constructor. It waits for the first event
    // processing, whether that comes from exec or from a modal loop the start-up opens.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &walk::StartWalk, Qt::QueuedConnection);
}
Q_COREAPP_STARTUP_FUNCTION(QueueWalk)
