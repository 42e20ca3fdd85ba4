/*
 * Presents matches as table rows. Each row is an index into a vector owned by the caller, which
 * must stay alive and valid while the model points at it. SetMatches swaps the pointer and the
 * indexes inside one reset, so views read everything afresh.
 */
#include "shell/popups/code_helper_list_model.h"

namespace popups {

void CodeHelperListModel::SetMatches(const std::vector<StockCodeRecord>* entries, std::vector<int> matches) {
    beginResetModel();
    entries_ = entries;
    matches_ = std::move(matches);
    endResetModel();
}

const StockCodeRecord* CodeHelperListModel::RowEntry(int row) const {
    // The row is checked against the match list, but the index stored for it is used as given.
    if (!entries_ || row < 0 || row >= static_cast<int>(matches_.size())) return nullptr;
    return &(*entries_)[matches_[row]];
}

int CodeHelperListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(matches_.size());
}

int CodeHelperListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant CodeHelperListModel::data(const QModelIndex& index, int role) const {
    const StockCodeRecord* entry = index.isValid() ? RowEntry(index.row()) : nullptr;
    // Only display text is served; every other role gets an empty value.
    if (!entry || role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case 0:
            return QString::fromStdString(entry->code);
        case 1:
            return QString::fromStdString(entry->abbreviation);
        case 2:
            return QString::fromStdString(entry->market);
    }
    return {};
}

QVariant CodeHelperListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const kHeaders[] = {"代码", "名称", "市场"};
    // Headers exist only for the three horizontal sections.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2) return {};
    return QString::fromUtf8(kHeaders[section]);
}

}  // namespace popups
