/*
 * Lays out a fixed-size dialog from top to bottom and returns the created widgets so the caller
 * can wire them. The rows are a read-only path line with a browse button, a four-column check
 * list, a read-only log and a row of three buttons. Every widget is created with the dialog as
 * parent, and every rectangle is given in dialog units through the shell helpers.
 */
#include "shell/dialogs/strategy_file_layout.h"

#include <QDialog>
#include <QLabel>

#include "shell/common/dialog_controls.h"
#include "shell/common/dialog_units.h"
#include "shell/common/labels.h"

namespace dialogs {
using shell::Button;

StrategyFileControls MakeStrategyFileControls(QDialog* dialog, const char* startText) {
    dialog->setFont(shell::DialogFont());
    dialog->setFixedSize(shell::DluX(240), shell::DluY(232));
    StrategyFileControls c;
    auto* label = shell::TextLabel(dialog, QString::fromUtf8("文件路径:"));
    label->setGeometry(shell::DluRect(7, 9, 36, 9));
    c.path = new QLineEdit(dialog);
    c.path->setObjectName("IDC_1056");
    c.path->setReadOnly(true);
    c.path->setGeometry(shell::DluRect(45, 7, 166, 13));
    c.browse = Button(dialog, "IDC_1057", "...", shell::DluRect(214, 7, 19, 13));
    // Four columns of 60, 60, 60 and 40 units; the date column is right-aligned and the others are
    // centred.
    c.list = MakeCheckList(dialog, "IDC_1051",
                           {{"代码", 60, Qt::AlignHCenter},
                            {"名称", 60, Qt::AlignHCenter},
                            {"生成日期", 60, Qt::AlignRight},
                            {"市场", 40, Qt::AlignHCenter}});
    c.list->setGeometry(shell::DluRect(7, 25, 226, 110));
    c.log = new QPlainTextEdit(dialog);
    c.log->setObjectName("IDC_1052");
    c.log->setReadOnly(true);
    c.log->setGeometry(shell::DluRect(7, 140, 226, 64));
    // The two check-list buttons sit at the left (x 7 and 56). The start button, labelled with
    // startText, ends at x 175 + 58 = 233, the same right edge as the list (7 + 226).
    c.buttons = MakeCheckListButtons(dialog, c.list, startText, shell::DluRect(7, 211, 45, 14),
                                     shell::DluRect(56, 211, 45, 14), shell::DluRect(175, 211, 58, 14));
    return c;
}

// Two entries separated by ";;": the .opx export files first, then all files.
QString StrategyFileFilter() { return QString::fromUtf8("操盘策略导出文件(*.opx);;所有文件(*.*)"); }

}  // namespace dialogs
