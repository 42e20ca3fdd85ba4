// The check-box lists of the export, import, pool and clean dialogs: a
// report view with grid lines, a box per row and full-row selection.
#pragma once

#include <QRect>
#include <QTableWidget>
#include <string>
#include <vector>

class QPushButton;

namespace dialogs {

struct ListColumn {
    const char* title;
    int width;  // pixels
    Qt::Alignment alignment;
};

QTableWidget* MakeCheckList(QWidget* parent, const char* objectName, const std::vector<ListColumn>& columns);
// Replaces every row; each row unticked.
void FillCheckList(QTableWidget* list, const std::vector<std::vector<std::string>>& rows);
std::vector<bool> TickedRows(const QTableWidget* list);
void TickAll(QTableWidget* list, bool ticked);
std::string CellText(const QTableWidget* list, int row, int column);

// The buttons under a check list: tick all (1053), tick none (1027) and the
// dialog's default button (IDOK), which acts on the ticked rows and which
// the dialog connects.
struct CheckListButtons {
    QPushButton* selectAll = nullptr;
    QPushButton* selectNone = nullptr;
    QPushButton* start = nullptr;

    void SetEnabled(bool enabled) const;
};

CheckListButtons MakeCheckListButtons(QWidget* dialog, QTableWidget* list, const char* startText, QRect selectAll,
                                      QRect selectNone, QRect start);

// Shows a log kept with CR LF line ends.
QString LogText(const std::string& log);

}  // namespace dialogs
