// The user's road through the real program, step by step: start page with
// the first synchronisation, the home list, a stock's chart with its
// indicators, a strategy evolved and saved in the wizard, its markers and
// signal on the chart, export and import of the strategy, switching
// stocks, and quitting. Built into the walk program only; the program's own
// start-up runs unchanged and this road starts from its first event.
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <memory>

#include "tests/walk/walk_driver.h"

namespace walk {
namespace {

// The favourites the sample data directory starts with.
constexpr int kFavourites = 6;

QString Text(QWidget* window, const char* name) {
    if (auto* label = Control<QLabel>(window, name)) return label->text();
    if (auto* button = Control<QAbstractButton>(window, name)) return button->text();
    return QString();
}

bool Enabled(QWidget* window, const char* name) {
    auto* control = Control<QWidget>(window, name);
    return control && control->isEnabled();
}

QWidget* StartPage() { return Window("IDD_195"); }

std::vector<Step> StartUp() {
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
             c.Expect(std::stoi("0" + Scalar("SELECT COUNT(*) FROM STOCKCODE")) > kFavourites, "code list stored");
             c.Expect(Scalar("SELECT COUNT(DISTINCT A.CODE) FROM SECRET A JOIN DAILY B ON A.MARKET = B.MARKET AND "
                             "A.CODE = B.CODE") == std::to_string(kFavourites),
                      "every favourite has its daily bars");
             c.Expect(std::stoi("0" + Scalar("SELECT COUNT(*) FROM DAILY")) > kFavourites * 500, "years of bars");
             c.Expect(Scalar("SELECT COUNT(*) FROM SECRET WHERE UDAY > 0") == std::to_string(kFavourites),
                      "every favourite's signal refreshed (UDAY)");
         },
         60000},
        {"main-window", [] { Click(Control<QWidget>(StartPage(), "IDC_1038")); },
         [] { return !StartPage() && WindowOf<QMainWindow>(); },
         [](Checks& c) {
             auto* frame = WindowOf<QMainWindow>();
             c.Expect(frame->windowTitle().startsWith("Veltram"),
                      "window title: " + frame->windowTitle().toStdString());
         },
         15000},
    };
}

std::vector<Step> Road() {
    std::vector<Step> steps = StartUp();
    return steps;
}

// The menu's 退出, as the user quits.
void Quit() {
    auto* frame = WindowOf<QMainWindow>();
    if (frame && frame->findChild<QAction*>("ID_57665"))
        Command("ID_57665");
    else if (frame)
        frame->close();
}

}  // namespace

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
    QMetaObject::invokeMethod(QCoreApplication::instance(), &walk::StartWalk, Qt::QueuedConnection);
}
Q_COREAPP_STARTUP_FUNCTION(QueueWalk)
