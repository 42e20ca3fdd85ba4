// A read-only text view that shows its text as plain text and the http and
// https addresses in it as links. A click hands the address to the web
// opener as one argument; no other kind of address is ever opened, since
// these texts come from the server, stored rows and imported files.
#pragma once

#include <QTextBrowser>
#include <functional>
#include <string>

class CHyperEdit : public QTextBrowser {
    Q_OBJECT
public:
    using LinkOpener = std::function<bool(const std::string& address)>;

    explicit CHyperEdit(QWidget* parent = nullptr);

    // The text as given (UTF-8, CR LF line ends allowed).
    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }

    // Replaces the web opener (tests).
    void SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
    // What a click on the address does: opens it when it is an http or https
    // link of the text; false otherwise.
    bool OpenLink(const std::string& address);

private:
    std::string text_;
    LinkOpener opener_;
};

// CR LF and lone CR as the line feed a Qt text view expects.
QString ToDisplayText(const std::string& text);
