/*
 * Views a stored report in three stacked views that a tab strip switches between. The views are
 * the report text, the trades stored for the market and code under the current version number, and
 * the report's strategy part with the frame's note appended. SetReport keeps the strings and
 * derives the strategy part. The first show fills the views and loads the trades.
 */
#include "shell/wizard/report_dlg.h"

#include <QPlainTextEdit>
#include <QTableWidget>

#include "core/data/database.h"
#include "core/wizard/report_texts.h"
#include "core/wizard/report_viewer_model.h"
#include "core/wizard/wizard_version.h"
#include "shell/common/dialog_units.h"
#include "shell/wizard/hyper_edit.h"
#include "shell/wizard/page_controls.h"
#include "shell/wizard/report_tabs.h"

namespace {

// One trade-table column: its heading, the alignment shared by the heading and the cells, and its
// width in pixels.
struct Column {
    const char* heading;
    Qt::Alignment alignment;
    int width;
};
const Column kColumns[] = {
    {"时间", Qt::AlignLeft, 70},
    {"方向", Qt::AlignHCenter, 40},
    {"价格(元)", Qt::AlignRight, 70},
    {"收益(%)", Qt::AlignRight, 60},
};

}  // namespace

CReportDlg::CReportDlg(QWidget* parent, std::string reportNote) : QDialog(parent), reportNote_(std::move(reportNote)) {
    setObjectName(QStringLiteral("IDD_238"));
    setWindowTitle(QStringLiteral("策略报告"));
    setFont(shell::DialogFont());
    setFixedSize(shell::DluX(191), shell::DluY(214));
    // All three views share one rectangle, and only the tab strip decides which one is visible.
    const QRect viewRect = shell::DluRect(7, 7, 177, 188);
    reportEdit_ = MakeReportEdit(this, 1046, viewRect);
    strategyEdit_ = new CHyperEdit(this);
    strategyEdit_->setObjectName(ResourceName(1047));
    strategyEdit_->setGeometry(viewRect);
    trades_ = MakeTradeTable(this, 1055, viewRect, 4);
    tabs_ = new ReportTabs(this, 1027, shell::DluRect(7, 195, 177, 15));
}

void CReportDlg::SetReport(const std::string& market, const std::string& code, const std::string& report) {
    market_ = market;
    code_ = code;
    report_ = report;
    // The strategy part is derived here, so StrategyPart() is correct even before the dialog is
    // shown.
    strategyPart_ = wizard::StrategyPartOf(report);
}

void CReportDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Filling waits for the first show, so it uses the strings from a SetReport call made after
    // construction. Later shows do not refill.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
}

bool CReportDlg::OnInitDialog() {
    // The table was created with 4 columns, and kColumns gives each one its heading, alignment and
    // width.
    for (int i = 0; i < 4; ++i) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(kColumns[i].heading));
        header->setTextAlignment(kColumns[i].alignment | Qt::AlignVCenter);
        trades_->setHorizontalHeaderItem(i, header);
        trades_->setColumnWidth(i, kColumns[i].width);
    }
    // The dialogs' font is wider than the one the widths were set for: the
    // date column grows to show a whole date.
    const int dateWidth = trades_->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 12;
    // Example: a date text 74 pixels wide gives 86, so column 0 grows from 70 to 86. A date
    // needing 58 or less keeps 70.
    if (trades_->columnWidth(0) < dateWidth) trades_->setColumnWidth(0, dateWidth);
    reportEdit_->setPlainText(ToDisplayText(report_));
    strategyEdit_->SetText(wizard::ViewerStrategyText(strategyPart_, reportNote_));
    // SetViews runs after the views are filled. It shows tab 0's report view and hides the other
    // two.
    tabs_->SetViews(reportEdit_, trades_, strategyEdit_);
    // Trades are loaded last, from the database for the market and code that SetReport set.
    LoadTrades();
    return true;
}

void CReportDlg::LoadTrades() {
    const auto rows = wizard::LoadViewerTrades(g_Database, market_, code_, wizard::CurrentVersionNumber());
    // Setting the count to zero first discards the old items, so a repeated load starts from an
    // empty table.
    trades_->setRowCount(0);
    trades_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // The cells follow the column order date, direction, price, profit, matching kColumns'
        // alignments.
        const std::string* cells[] = {&rows[r].date, &rows[r].direction, &rows[r].price, &rows[r].profit};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(*cells[c]));
            item->setTextAlignment(kColumns[c].alignment | Qt::AlignVCenter);
            trades_->setItem(r, c, item);
        }
    }
}
