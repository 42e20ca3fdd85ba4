/*
 * Builds the fixed-size About dialog as a top-level window. It has the ripple picture from the
 * compiled-in resources centred at the top, the application's icon and product name, a read-only
 * scrolling legal notice, and an OK button that accepts.
 */
#include "shell/popups/about_dlg.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "shell/common/dialog_controls.h"
#include "shell/common/dialog_units.h"
#include "shell/common/labels.h"
#include "shell/popups/popup_texts.h"
#include "shell/popups/ripple_picture.h"

using shell::Place;

CAboutDlg::CAboutDlg() : QDialog(nullptr) {
    setObjectName("IDD_100");
    setWindowTitle(QString::fromUtf8("关于 Veltram"));
    setFont(shell::DialogFont());
    setFixedSize(shell::DluX(217), shell::DluY(240));

    // Registers the popups resource bundle, so the ":/popups/180.png" path below can be read.
    Q_INIT_RESOURCE(popups);
    picture_ = new RipplePicture(QImage(":/popups/180.png"), this);
    picture_->setObjectName("IDC_1029");
    // 300 x 150 pixels, centred at the top.
    picture_->move((width() - picture_->width()) / 2, shell::DluY(7));

    QIcon appIcon = QApplication::windowIcon();
    // With no application icon set, the style's computer icon fills the place.
    if (appIcon.isNull()) appIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
    auto* icon = shell::PictureLabel(this, appIcon.pixmap(32, 32));
    icon->setObjectName("IDC_ICON");
    Place(icon, 10, 112, 21, 20);

    auto* name = shell::TextLabel(this);
    name->setObjectName("IDC_1060");
    // Whatever the resource says, the box shows this name.
    name->setText(QString::fromUtf8(popups::kAboutProductName));
    Place(name, 40, 116, 170, 12);

    auto* notice = new QPlainTextEdit(this);
    notice->setObjectName("IDC_1005");
    notice->setReadOnly(true);
    // The scroll bar stays visible even when the notice fits, which shows the text can be
    // scrolled.
    notice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notice->setPlainText(QString::fromUtf8(popups::kLegalNotice));
    Place(notice, 7, 136, 203, 76);

    auto* ok = new QPushButton(QString::fromUtf8("确定"), this);
    ok->setObjectName("IDOK");
    // The button is the dialog's default, so Enter also closes the box through accept.
    ok->setDefault(true);
    Place(ok, 160, 218, 50, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
