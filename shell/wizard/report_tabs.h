// The tab strip under the report views of the report page and the report
// viewer: three tabs, one view visible and enabled at a time.
#pragma once

#include <QTabBar>
#include <array>

class ReportTabs : public QTabBar {
    Q_OBJECT
public:
    ReportTabs(QWidget* parent, int id, const QRect& geometry);
    // The views of tabs 0, 1 and 2; tab 0's is shown.
    void SetViews(QWidget* report, QWidget* trades, QWidget* strategy);

private:
    void ShowView(int index);
    std::array<QWidget*, 3> views_{};
};

// A read-only multi-line text view with black text on white.
class QPlainTextEdit;
QPlainTextEdit* MakeReportEdit(QWidget* parent, int id, const QRect& geometry);

// A trade list: full-row selection, grid lines, headings that cannot be clicked.
class QTableWidget;
QTableWidget* MakeTradeTable(QWidget* parent, int id, const QRect& geometry, int columns);
