/*
 * Shows the wizard's report page. Each time the page becomes active it rebuilds the report text,
 * the trade rows and the strategy text from the shared strategy context. The three views sit
 * behind a tab strip. The save button and Finish both save the last built report and strategy
 * texts. The context's saved flag decides whether the button is enabled and whether Cancel must
 * ask first.
 */
#include "shell/wizard/report_page.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/data/data_center.h"
#include "core/wizard/report_statistics.h"
#include "core/wizard/report_texts.h"
#include "core/wizard/strategy_save.h"
#include "core/wizard/wizard_version.h"
#include "platform/user_message.h"
#include "shell/common/dialog_units.h"
#include "shell/wizard/hyper_edit.h"
#include "shell/wizard/page_controls.h"
#include "shell/wizard/report_tabs.h"

namespace {

// Asked on Cancel only while the context's saved flag is zero.
constexpr char kUnsavedQuestion[] = "生成的操盘策略没有保存，仍然要取消吗？";

// One trade-list column: heading, alignment, and a width given as a share of the list.
struct Column {
    const char* heading;
    Qt::Alignment alignment;
    int units;  // twelfths of the list's width
};
// The units add up to 11 twelfths: one for the direction column and two for each other column.
const Column kColumns[] = {
    {"时间", Qt::AlignLeft, 2},     {"方向", Qt::AlignLeft, 1},         {"价格(元)", Qt::AlignRight, 2},
    {"收益(%)", Qt::AlignRight, 2}, {"累计收益(%)", Qt::AlignRight, 2}, {"复利收益(%)", Qt::AlignRight, 2},
};

}  // namespace

CTheReportPage::CTheReportPage(std::string reportNote) : CNewWizPage(172), reportNote_(std::move(reportNote)) {}

bool CTheReportPage::OnInitDialog() {
    title_ = MakeStatic(this, 1014, QStringLiteral("操盘策略报告"), shell::DluRect(7, 7, 353, 20));
    title_->setFont(TitleFont());
    save_ = new QPushButton(QStringLiteral("保存策略"), this);
    save_->setObjectName(ResourceName(1026));
    save_->setGeometry(shell::DluRect(7, 29, 50, 14));
    save_->setAutoDefault(false);
    connect(save_, &QPushButton::clicked, this, &CTheReportPage::OnSave);

    const QRect viewRect = shell::DluRect(7, 47, 353, 123);
    report_ = MakeReportEdit(this, 1001, viewRect);
    report_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    trades_ = MakeTradeTable(this, 1000, viewRect, 6);
    // Example: a 600-pixel view with 1-pixel frames gives u = 598 / 12 = 49. The time column is
    // then 98 pixels and direction 49. Integer division drops the remainder.
    const int u = (viewRect.width() - 2 * trades_->frameWidth()) / 12;
    for (int i = 0; i < 6; ++i) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(kColumns[i].heading));
        header->setTextAlignment(kColumns[i].alignment | Qt::AlignVCenter);
        trades_->setHorizontalHeaderItem(i, header);
        trades_->setColumnWidth(i, kColumns[i].units * u);
    }
    strategy_ = new CHyperEdit(this);
    strategy_->setObjectName(ResourceName(1002));
    strategy_->setGeometry(viewRect);
    strategy_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tabs_ = new ReportTabs(this, 1027, shell::DluRect(7, 170, 353, 14));
    tabs_->SetViews(report_, trades_, strategy_);
    // Until OnSetActive builds them, ReportText() and StrategyText() are empty.
    reportText_.clear();
    strategyText_.clear();
    return true;
}

// Everything is rebuilt from the context on every activation, so the views follow the context's
// current trades and gene. The button state is checked last.
void CTheReportPage::OnSetActive() {
    BuildReport();
    FillTradeList();
    BuildStrategyText();
    EnableSave();
}

// The search page sets saved to zero whenever a run ends, so every new rule can be saved once.
void CTheReportPage::EnableSave() { save_->setEnabled(g_DataCenter.Context().saved == 0); }

void CTheReportPage::BuildReport() {
    const StrategyContext& c = g_DataCenter.Context();
    // The report is built from the context's trades, the loaded dates, the code and name, and the
    // training range.
    reportText_ =
        wizard::BuildReport(c.trades, g_DataCenter.Dates(),
                            {g_DataCenter.Code(), g_DataCenter.Name(), c.trainingFirstDay, c.trainingLastDay});
    report_->setPlainText(ToDisplayText(reportText_));
}

void CTheReportPage::FillTradeList() {
    // Each row holds six cells in kColumns' order, with numbers in the user's number format.
    const auto rows = wizard::BuildTradeListRows(g_DataCenter.Context().trades, wizard::UserNumberFormat());
    // Setting the count to zero first discards the old items before the new rows are filled.
    trades_->setRowCount(0);
    trades_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int col = 0; col < 6; ++col) {
            auto* item = new QTableWidgetItem(QString::fromStdString(rows[r][col]));
            item->setTextAlignment(kColumns[col].alignment | Qt::AlignVCenter);
            trades_->setItem(r, col, item);
        }
    }
}

void CTheReportPage::BuildStrategyText() {
    StrategyContext& c = g_DataCenter.Context();
    std::string header;
    // The context's version numbers and the engine version header are set only when the product
    // version parts are available. Otherwise the header stays empty and versionNumbers keeps its
    // old value.
    if (const auto parts = wizard::ProductVersionParts()) {
        c.versionNumbers.assign(parts->begin(), parts->end());
        header = g_DataCenter.GetEngineVersionText();
    }
    // strategyText_ leaves out the note; the note is added only for the view.
    strategyText_ = wizard::BuildStrategyText(header, g_DataCenter.GetGeneText());
    strategy_->SetText(wizard::StrategyTextWithNote(strategyText_, reportNote_));
}

// Saves the texts as they were built at the last activation.
void CTheReportPage::SaveStrategy() { wizard::SaveStrategy(reportText_, strategyText_); }

void CTheReportPage::OnSave() {
    SaveStrategy();
    // After the save, the button follows the saved flag again.
    EnableSave();
}

bool CTheReportPage::OnQueryCancel() {
    // When already saved, Cancel goes ahead without asking. Otherwise only a Yes answer lets it
    // cancel.
    if (g_DataCenter.Context().saved != 0) return true;
    return platform::ShowMessage(kUnsavedQuestion, platform::MessageButtons::YesNo, platform::MessageIcon::Question) ==
           platform::MessageAnswer::Yes;
}

bool CTheReportPage::OnWizardFinish() {
    // Finishing always saves, even a rule that is already saved, and never stops the wizard from
    // finishing.
    SaveStrategy();
    return true;
}
