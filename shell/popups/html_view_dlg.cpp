#include "shell/popups/html_view_dlg.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/process_launch.h"
#include "shell/common/dialog_units.h"
#include "shell/popups/browser_sandbox.h"
#include "shell/popups/popup_texts.h"

namespace {

// Only web pages, in this one window.
class WebOnlyPage : public QWebEnginePage {
public:
    WebOnlyPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        // The encoded form: the decoded one turns "%20" into a blank, which
        // no web address may hold.
        return platform::IsOpenableWebAddress(url.toEncoded().toStdString());
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

}  // namespace

CHtmlViewDlg::CHtmlViewDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("IDD_240");
    setWindowTitle(QString::fromUtf8(popups::kHtmlViewCaption));
    setFont(shell::DialogFont());
    resize(shell::DluX(323), shell::DluY(247));
}

CHtmlViewDlg::~CHtmlViewDlg() {
    // The page goes before its profile.
    delete browser_;
}

void CHtmlViewDlg::SetUrl(const std::string& url) { url_ = url; }

bool CHtmlViewDlg::Create() {
    if (!platform::IsOpenableWebAddress(url_) || !EmbeddedBrowserCanStart()) return false;
    hide();
    // The browser takes the place of control 1048: the whole client area.
    auto* profile = new QWebEngineProfile(this);  // no storage name: off the record
    browser_ = new QWebEngineView(this);
    browser_->setObjectName("IDC_1048");
    auto* page = new WebOnlyPage(profile, browser_);
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    browser_->setPage(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);

    connect(browser_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok) show();  // document complete
    });
    connect(browser_, &QWebEngineView::titleChanged, this, [this](const QString& title) {
        setWindowTitle(QString::fromUtf8(popups::kHtmlViewCaptionPrefix) + title);
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] { hide(); });
    browser_->load(QUrl(QString::fromStdString(url_)));
    return true;
}
