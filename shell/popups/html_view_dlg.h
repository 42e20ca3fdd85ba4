// The browser popup: one web page in an embedded browser. It stays hidden
// until the page has loaded and carries the page's title in its caption.
// It goes only to http and https addresses, opens no further windows, and
// keeps nothing of the visit (an off-the-record profile). It is built into
// the browser module (browser_module.h), never into the program itself.
#pragma once

#include <QDialog>
#include <string>

class QWebEngineView;

class CHtmlViewDlg : public QDialog {
public:
    explicit CHtmlViewDlg(QWidget* parent);
    ~CHtmlViewDlg() override;

    // Before Create.
    void SetUrl(const std::string& url);
    // Builds the browser hidden and navigates; false when the address is not
    // an http or https address or no browser can run here.
    bool Create();

    QWebEngineView* Browser() const { return browser_; }

private:
    std::string url_;
    QWebEngineView* browser_ = nullptr;
};
