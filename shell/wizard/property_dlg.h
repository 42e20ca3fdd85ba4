// The run-parameter dialog: the search depth and the two charges in a
// one-section property grid; OK stores all seven run parameters.
#pragma once

#include <QDialog>

class QTreeWidget;
class QSpinBox;
class ChargeEdit;

class CPropertyDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPropertyDlg(QWidget* parent = nullptr);

    QSpinBox* DepthItem() const { return depth_; }
    ChargeEdit* BuyChargeItem() const { return buy_; }
    ChargeEdit* SellChargeItem() const { return sell_; }

    void OnOK();

private:
    QTreeWidget* grid_ = nullptr;
    QSpinBox* depth_ = nullptr;
    ChargeEdit* buy_ = nullptr;
    ChargeEdit* sell_ = nullptr;
};
