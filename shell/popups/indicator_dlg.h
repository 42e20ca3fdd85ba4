// The signal window: a small floating tool window over the chart with the
// shown stock's code, name, last close, change and signal word. It never
// keeps the keyboard: keys go to the view, and Enter or Escape cannot
// close it.
#pragma once

#include <QDialog>
#include <string>

class QLabel;

class CIndicatorDlg : public QDialog {
    Q_OBJECT
public:
    // view receives the keys; the window floats over the view's window.
    explicit CIndicatorDlg(QWidget* view);

    void SetSignal(const char* code, const char* name, int type, float price, float changePercent, const char* signal);

    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* MakeLabel(int id, int x, int y, int w, int h, Qt::Alignment align);

    QWidget* view_;
    QLabel* code_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* change_ = nullptr;
    QLabel* price_ = nullptr;
    QLabel* signal_ = nullptr;
};
