// The shared layout of the strategy export and import dialogs: path line,
// list, log and the three buttons.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "shell/dialogs/check_list.h"

namespace dialogs {

struct StrategyFileControls {
    QLineEdit* path = nullptr;      // 1056, shows the chosen path only
    QPushButton* browse = nullptr;  // 1057
    QTableWidget* list = nullptr;   // 1051
    QPlainTextEdit* log = nullptr;  // 1052
    CheckListButtons buttons;       // 1053, 1027 and IDOK
};

StrategyFileControls MakeStrategyFileControls(QDialog* dialog, const char* startText);

// The file dialogs' filter.
QString StrategyFileFilter();

}  // namespace dialogs
