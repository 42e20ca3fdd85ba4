// A real item of the run-parameter grid: a charge in percent. While no edit
// is open it shows two decimals; the value it holds is the one it was given
// or the one typed, never the rounded text it shows.
#pragma once

#include <QLineEdit>

class ChargeEdit : public QLineEdit {
public:
    explicit ChargeEdit(QWidget* parent);

    void SetValue(double percent);
    // Ends an edit still open first, so a typed value counts.
    double Value();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TakeTypedValue();

    double value_ = 0;
    bool typed_ = false;  // the text was typed since the value was last shown
};
