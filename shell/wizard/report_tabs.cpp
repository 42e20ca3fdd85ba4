/*
 * Keeps a three-tab strip below views that share one rectangle. Selecting a tab shows and enables
 * its view and hides and disables the other two. It also builds the read-only report view and the
 * trade table used by both report screens.
 */
#include "shell/wizard/report_tabs.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "shell/wizard/page_controls.h"

ReportTabs::ReportTabs(QWidget* parent, int id, const QRect& geometry) : QTabBar(parent) {
    setObjectName(ResourceName(id));
    // The tabs sit at their natural widths under the views, with no base line drawn.
    setShape(QTabBar::RoundedSouth);
    setGeometry(geometry);
    setDrawBase(false);
    setExpanding(false);
    addTab(QStringLiteral("报告详情"));
    addTab(QStringLiteral("交易记录"));
    addTab(QStringLiteral("操盘策略"));
    setCurrentIndex(0);
    // ShowView skips views that are not set yet, so a tab change before SetViews does nothing.
    connect(this, &QTabBar::currentChanged, this, &ReportTabs::ShowView);
}

void ReportTabs::SetViews(QWidget* report, QWidget* trades, QWidget* strategy) {
    views_ = {report, trades, strategy};
    // The current tab is applied at once, since currentChanged fires only when the index changes.
    ShowView(currentIndex());
}

void ReportTabs::ShowView(int index) {
    for (int i = 0; i < 3; ++i) {
        if (views_[i] == nullptr) continue;
        views_[i]->setVisible(i == index);
        // Disabling the hidden views also keeps them from taking keyboard focus.
        views_[i]->setEnabled(i == index);
    }
}

QPlainTextEdit* MakeReportEdit(QWidget* parent, int id, const QRect& geometry) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(ResourceName(id));
    edit->setGeometry(geometry);
    edit->setReadOnly(true);
    QPalette p = edit->palette();
    // The fixed palette keeps the text black on white whatever the style's colours.
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    edit->setPalette(p);
    return edit;
}

QTableWidget* MakeTradeTable(QWidget* parent, int id, const QRect& geometry, int columns) {
    auto* table = new QTableWidget(0, columns, parent);
    table->setObjectName(ResourceName(id));
    table->setGeometry(geometry);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(true);
    table->verticalHeader()->hide();
    // Rows are 18 pixels high, with no row-number header.
    table->verticalHeader()->setDefaultSectionSize(18);
    table->horizontalHeader()->setSectionsClickable(false);
    table->horizontalHeader()->setHighlightSections(false);
    table->setWordWrap(false);
    return table;
}
