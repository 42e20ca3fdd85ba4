// The main program: the application object runs start-up, the Qt main loop,
// and exit.
#include <curl/curl.h>

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

#include "exchange/xml/xml_setup.h"
#include "shell/app/qt_message_service.h"
#include "shell/app/startup_support.h"
#include "shell/app/tarnwick_app.h"
#include "shell/panes/chart_graphics.h"

int main(int argc, char** argv) {
    app::StartupTimer::Mark("main");
    // Before the browser engine can start: our crash reporter keeps the
    // fault signals.
    app::KeepFaultHandlersFromBrowser();
    // The browser popup, whose module loads with the first page shown,
    // shares OpenGL contexts; Qt needs this before the application object
    // exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(":/icon/tarnwick.png"));
    // Qt's own texts (file dialogs, standard buttons) in Chinese like the
    // program's; without the translation file they stay in English.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTexts);
    // Qt sets the locale from the environment; numbers stay in "C".
    std::setlocale(LC_NUMERIC, "C");
    // Before any worker runs.
    xml::InitXmlLayer();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    InstallChartFontSubstitutions();
    app::InstallQtMessageService(&application);

    if (theApp.InitInstance()) app::SetExitCode(application.exec());
    return theApp.ExitInstance();
}
