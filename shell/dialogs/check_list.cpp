/*
 * Builds and reads the check-box tables of the dialogs. MakeCheckList creates an empty table with
 * one header item per column and stores the design widths as a property; FillCheckList replaces
 * the rows, puts a box in column 0 and widens columns from those stored widths; TickedRows,
 * TickAll and CellText read or change column 0 and cells; MakeCheckListButtons adds the tick-all,
 * tick-none and start buttons. A list passed to the other functions must come from MakeCheckList,
 * whose header items and width property they read.
 */
#include "shell/dialogs/check_list.h"

#include <QHeaderView>
#include <QPushButton>
#include <QVariant>
#include <algorithm>

#include "shell/common/dialog_controls.h"

namespace dialogs {

QTableWidget* MakeCheckList(QWidget* parent, const char* objectName, const std::vector<ListColumn>& columns) {
    // Starts with no rows; FillCheckList sets the row count.
    auto* list = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    QList<int> widths;
    for (const auto& column : columns) widths.push_back(column.width);
    list->setObjectName(objectName);
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    list->verticalHeader()->hide();
    // Row height follows the font: its line height plus 6 pixels.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setStretchLastSection(false);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(columns[i].title));
        // Cells later copy this alignment from the header, so each column's text sits as its
        // header does.
        header->setTextAlignment(columns[i].alignment | Qt::AlignVCenter);
        list->setHorizontalHeaderItem(i, header);
        list->setColumnWidth(i, columns[i].width);
    }
    // Kept so each later fill widens from the design widths, not from widths an earlier fill grew.
    list->setProperty("columnWidths", QVariant::fromValue(widths));
    return list;
}

void FillCheckList(QTableWidget* list, const std::vector<std::vector<std::string>>& rows) {
    // Removes the cell items only; the header items, whose alignment the cells copy, stay.
    list->clearContents();
    list->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < list->columnCount(); ++c) {
            // A row shorter than the column count gets empty cells for the missing columns.
            const std::string text = c < static_cast<int>(rows[r].size()) ? rows[r][c] : std::string();
            auto* item = new QTableWidgetItem(QString::fromStdString(text));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Only the first column carries the check box, which TickedRows and TickAll read.
            if (c == 0) {
                flags |= Qt::ItemIsUserCheckable;
                item->setCheckState(Qt::Unchecked);
            }
            item->setFlags(flags);
            // Needs a header item in every column; a list without one would read through a null
            // pointer here.
            item->setTextAlignment(Qt::Alignment(list->horizontalHeaderItem(c)->textAlignment()));
            list->setItem(r, c, item);
        }
    }
    // The widths are those of the list's design; a column whose texts need
    // more in this font grows, so no text is cut.
    const QList<int> widths = list->property("columnWidths").value<QList<int>>();
    for (int c = 0; c < list->columnCount() && c < widths.size(); ++c) {
        list->resizeColumnToContents(c);
        // Design 60, contents 75 gives 75; contents 40 keeps 60: a column only grows.
        list->setColumnWidth(c, std::max(widths[c], list->columnWidth(c)));
    }
}

std::vector<bool> TickedRows(const QTableWidget* list) {
    std::vector<bool> ticked;
    for (int r = 0; r < list->rowCount(); ++r) {
        const QTableWidgetItem* item = list->item(r, 0);
        // One entry per row, in row order; a row with no first-column item counts as unticked.
        ticked.push_back(item != nullptr && item->checkState() == Qt::Checked);
    }
    return ticked;
}

void TickAll(QTableWidget* list, bool ticked) {
    for (int r = 0; r < list->rowCount(); ++r)
        if (QTableWidgetItem* item = list->item(r, 0)) item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

std::string CellText(const QTableWidget* list, int row, int column) {
    const QTableWidgetItem* item = list->item(row, column);
    // A missing cell reads as an empty string.
    return item != nullptr ? item->text().toStdString() : std::string();
}

void CheckListButtons::SetEnabled(bool enabled) const {
    // All three buttons must exist, as MakeCheckListButtons makes them.
    for (QPushButton* b : {selectAll, selectNone, start}) b->setEnabled(enabled);
}

CheckListButtons MakeCheckListButtons(QWidget* dialog, QTableWidget* list, const char* startText, QRect selectAll,
                                      QRect selectNone, QRect start) {
    CheckListButtons b;
    b.selectAll = shell::Button(dialog, "IDC_1053", "全选", selectAll);
    b.selectNone = shell::Button(dialog, "IDC_1027", "全不选", selectNone);
    b.start = shell::Button(dialog, "IDOK", startText, start);
    // Enter presses the start button, since no button becomes default by taking the focus.
    b.start->setDefault(true);
    // The list is the connection's context, so the connection goes when the list is deleted.
    QObject::connect(b.selectAll, &QPushButton::clicked, list, [list] { TickAll(list, true); });
    QObject::connect(b.selectNone, &QPushButton::clicked, list, [list] { TickAll(list, false); });
    return b;
}

QString LogText(const std::string& log) {
    QString text = QString::fromStdString(log);
    // "a\r\nb" becomes "a\nb", one line break per log line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace dialogs
