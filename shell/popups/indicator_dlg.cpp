/*
 * Builds the floating signal window: five black, sunken labels placed in dialog units, which
 * SetSignal fills from the stock's code and name and from the texts and colours that
 * MakeSignalWindowTexts derives. The window is a non-modal tool window that shows without
 * activating and takes no focus. Keys that reach it are forwarded to view_, and a click that
 * activates it hands activation back to the view's window. Closing is refused while that window is
 * visible.
 */
#include "shell/popups/indicator_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include "shell/common/dialog_units.h"
#include "shell/common/labels.h"
#include "shell/view/color_ref_qt.h"
#include "shell/view/signal_window_texts.h"

namespace {

// Changes only WindowText in a copy of the label's palette, so the black Window colour that
// MakeLabel set stays.
void SetTextColor(QLabel* label, QColor color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

}  // namespace

CIndicatorDlg::CIndicatorDlg(QWidget* view)
    : QDialog(view ? view->window() : nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), view_(view) {
    setObjectName(QStringLiteral("IDD_217"));
    setWindowTitle(QStringLiteral("操盘信号"));
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setFont(shell::DialogFont());
    setFixedSize(shell::DluRect(0, 0, 90, 65).size());
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    // Two rows of half-width boxes; the second row starts at y 9 and so overlaps the first row's
    // bottom edge by one unit, and the signal word fills the lower 45 units.
    code_ = MakeLabel(1040, 0, 0, 45, 10, Qt::AlignCenter);
    name_ = MakeLabel(1039, 45, 0, 44, 10, Qt::AlignCenter);
    change_ = MakeLabel(1043, 0, 9, 45, 10, Qt::AlignRight | Qt::AlignVCenter);
    price_ = MakeLabel(1042, 45, 9, 44, 10, Qt::AlignRight | Qt::AlignVCenter);
    signal_ = MakeLabel(1041, 0, 20, 90, 45, Qt::AlignCenter);
    SetTextColor(code_, QColor(0, 255, 255));
    SetTextColor(name_, QColor(255, 255, 0));
    QFont big(QStringLiteral("黑体"));
    big.setPointSize(48);
    signal_->setFont(big);
}

QLabel* CIndicatorDlg::MakeLabel(int id, int x, int y, int w, int h, Qt::Alignment align) {
    // Each label is named IDC_ plus its id (1040 gives IDC_1040) and gets a filled black panel
    // background and no focus, so clicks on it do not take the keyboard.
    auto* label = shell::TextLabel(this);
    label->setObjectName(QStringLiteral("IDC_%1").arg(id));
    label->setGeometry(shell::DluRect(x, y, w, h));
    label->setAlignment(align);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAutoFillBackground(true);
    label->setFocusPolicy(Qt::NoFocus);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::black);
    label->setPalette(p);
    return label;
}

void CIndicatorDlg::SetSignal(const char* code, const char* name, int type, float price, float changePercent,
                              const char* signal) {
    // A null string shows as empty text rather than reaching fromUtf8.
    code_->setText(QString::fromUtf8(code ? code : ""));
    name_->setText(QString::fromUtf8(name ? name : ""));
    // Change and price share t.changeColor; the signal word gets its own t.signalColor.
    const SignalWindowTexts t = MakeSignalWindowTexts(type, price, changePercent, signal ? signal : "");
    change_->setText(QString::fromStdString(t.change));
    price_->setText(QString::fromStdString(t.price));
    SetTextColor(change_, ToQColor(t.changeColor));
    SetTextColor(price_, ToQColor(t.changeColor));
    signal_->setText(QString::fromUtf8(signal ? signal : ""));
    SetTextColor(signal_, ToQColor(t.signalColor));
}

void CIndicatorDlg::keyPressEvent(QKeyEvent* event) {
    // The event is sent to the view synchronously and then accepted here, so neither QDialog's
    // Enter and Escape handling nor the parent sees it.
    if (view_) QApplication::sendEvent(view_, event);
    event->accept();
}

void CIndicatorDlg::changeEvent(QEvent* event) {
    // Activated by a click: the keyboard goes back to the main window's view.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && view_) {
        view_->window()->activateWindow();
        view_->setFocus();
    }
    QDialog::changeEvent(event);
}

// The user cannot close it while the main window is shown; once that has
// closed, quitting (which asks every window to close) goes through.
void CIndicatorDlg::closeEvent(QCloseEvent* event) {
    if (view_ && view_->window()->isVisible())
        event->ignore();
    else
        event->accept();
}
