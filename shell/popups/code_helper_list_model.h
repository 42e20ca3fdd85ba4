// The quick search's list rows as an item model: code, name and the hidden
// market of each match.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "core/data/data_center.h"

namespace popups {

class CodeHelperListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CodeHelperListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The rows become the given entries by index, in order.
    void SetMatches(const std::vector<StockCodeRecord>* entries, std::vector<int> matches);
    const StockCodeRecord* RowEntry(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const std::vector<StockCodeRecord>* entries_ = nullptr;
    std::vector<int> matches_;
};

}  // namespace popups
