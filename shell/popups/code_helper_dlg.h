// The quick-search popup: typing in the view opens it with the typed
// character; its list shows every indicator and stock whose code or pinyin
// initials contain the text, and Enter or a double click picks the row.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "core/data/data_center.h"

class QLineEdit;
class QTableView;

namespace popups {
class CodeHelperListModel;
}

// What a pick does; the view implements it.
class CodeHelperHost {
public:
    virtual ~CodeHelperHost() = default;
    virtual void PickStock(const std::string& code, const std::string& market) = 0;
    virtual void PickIndicator(const std::string& name) = 0;
};

class CCodeHelperDlg : public QDialog {
    Q_OBJECT

public:
    // A tool window over the view; it opens at the bottom-right corner of
    // the view's top-level window.
    CCodeHelperDlg(QWidget* parentView, CodeHelperHost* host);
    ~CCodeHelperDlg() override;

    void FillCodeList(const std::vector<StockCodeRecord>& codes);
    // The character the edit holds when the popup is next shown.
    void SetInitialChar(char c) { initialChar_ = c; }

    // Carries out the choice of a list row (the view's pick).
    void PickRow(int row);

    void accept() override;  // Enter: pick the selected row, then hide

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFilterChanged();
    int SelectedRow() const;
    void SelectRow(int row);

    CodeHelperHost* host_;
    char initialChar_ = 0;
    std::vector<StockCodeRecord> entries_;
    popups::CodeHelperListModel* model_;
    QTableView* list_;
    QLineEdit* edit_;
};
