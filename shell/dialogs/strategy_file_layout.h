// The shared layout of the strategy export and import dialogs: path line,
// list, log and the three buttons.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace dialogs {

struct StrategyFileControls {
    QLineEdit* path = nullptr;          // 1056, shows the chosen path only
    QPushButton* browse = nullptr;      // 1057
    QTableWidget* list = nullptr;       // 1051
    QPlainTextEdit* log = nullptr;      // 1052
    QPushButton* selectAll = nullptr;   // 1053
    QPushButton* selectNone = nullptr;  // 1027
    QPushButton* start = nullptr;       // IDOK
};

StrategyFileControls MakeStrategyFileControls(QDialog* dialog, const char* startText);

// The file dialogs' filter.
QString StrategyFileFilter();

}  // namespace dialogs
