/*
 * A read-only text browser that shows plain text with its web links clickable. SetText keeps the
 * raw text and builds escaped HTML in which the n-th link FindWebLinks finds becomes an anchor
 * link:n. A click looks the index up again in the kept text and passes that exact substring to
 * OpenLink. OpenLink opens only addresses that occur as links in the current text and that the
 * platform check accepts.
 */
#include "shell/wizard/hyper_edit.h"

#include "core/wizard/report_texts.h"
#include "platform/process_launch.h"

QString ToDisplayText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // CRLF pairs are replaced before lone carriage returns, so each pair becomes one newline
    // rather than two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

CHyperEdit::CHyperEdit(QWidget* parent)
    : QTextBrowser(parent), opener_([](const std::string& address) { return platform::OpenWebAddress(address); }) {
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    // Anchors carry the link's index, so the address opened is exactly the
    // text's, not a parsed and re-encoded form of it.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const auto links = wizard::FindWebLinks(text_);
        bool ok = false;
        const int index = url.path().toInt(&ok);
        // An anchor outside the link scheme, or an index outside the current text's links, is
        // ignored.
        if (url.scheme() != QLatin1String("link") || !ok || index < 0 || index >= static_cast<int>(links.size()))
            return;
        OpenLink(text_.substr(links[index].begin, links[index].end - links[index].begin));
    });
}

void CHyperEdit::SetText(const std::string& text) {
    text_ = text;
    // Built from escaped pieces, so nothing in the text is read as markup.
    QString html = QStringLiteral("<pre style=\"white-space: pre-wrap; font-family: '%1';\">").arg(font().family());
    std::size_t at = 0;
    int index = 0;
    for (const wizard::LinkSpan& link : wizard::FindWebLinks(text)) {
        // Escaping happens after the newline conversion, so the pre block shows the text's own
        // line breaks.
        html += ToDisplayText(text.substr(at, link.begin - at)).toHtmlEscaped();
        const QString address = QString::fromStdString(text.substr(link.begin, link.end - link.begin));
        html += QStringLiteral("<a href=\"link:%1\">%2</a>").arg(index++).arg(address.toHtmlEscaped());
        at = link.end;
    }
    html += ToDisplayText(text.substr(at)).toHtmlEscaped();
    html += QStringLiteral("</pre>");
    setHtml(html);
}

bool CHyperEdit::OpenLink(const std::string& address) {
    bool known = false;
    for (const wizard::LinkSpan& link : wizard::FindWebLinks(text_))
        if (text_.compare(link.begin, link.end - link.begin, address) == 0) known = true;
    if (!known || !platform::IsOpenableWebAddress(address)) return false;
    // Returns false when no opener is set; otherwise returns the opener's result.
    return opener_ && opener_(address);
}
