/*
 * Shows one stock pool fetched by a download worker and hands the ticked rows to a second worker
 * that adds them to the favourites. Both workers and the dialog share block_. The download fills
 * its records and title, OnPoolLoaded turns the records into list rows in the same order, and
 * OnSetFavourites marks the block by row index before StartPoolAdd. SetPoolKind must run before
 * the first show, because the download starts from showEvent and uses title_ and url_.
 */
#include "shell/dialogs/pool_pick_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "exchange/dialogs/stock_pool.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/c_numbers.h"
#include "platform/report_messages.h"
#include "shell/common/dialog_units.h"
#include "shell/common/labels.h"
#include "shell/common/qt_report_target.h"
#include "shell/dialogs/check_list.h"

namespace {

constexpr char kLoading[] = "正在从服务器获取量化选股模型票池数据...";
constexpr char kLoaded[] = "成功地从服务器获取到量化选股模型票池数据";
constexpr char kLoadFailed[] = "无法从服务器获取量化选股模型票池数据，请稍后再试。";
constexpr char kNothingTicked[] = "请先选择需要添加为自选股的股票";
constexpr char kAdding[] = "正在添加所选择的股票为自选股...";
constexpr char kAdded[] = "共导入%d支股票到自选股";

}  // namespace

CPoolPickDlg::CPoolPickDlg(QWidget* parent) : QDialog(parent), block_(std::make_shared<pools::PoolDownload>()) {
    setObjectName("IDD_248");
    setFont(shell::DialogFont());
    setFixedSize(shell::DluX(340), shell::DluY(153));
    list_ = dialogs::MakeCheckList(this, "IDC_1051",
                                   {{"股票代码", 65, Qt::AlignHCenter},
                                    {"股票名称", 60, Qt::AlignHCenter},
                                    {"入池日期", 60, Qt::AlignRight},
                                    {"名次", 40, Qt::AlignHCenter},
                                    {"总股本(万)", 70, Qt::AlignRight},
                                    {"市盈率", 50, Qt::AlignRight},
                                    {"市净率", 50, Qt::AlignRight},
                                    {"净利增长率", 75, Qt::AlignRight},
                                    {"市场", 40, Qt::AlignHCenter}});
    list_->setGeometry(shell::DluRect(7, 7, 326, 117));
    status_ = shell::TextLabel(this);
    status_->setObjectName("IDC_1059");
    status_->setGeometry(shell::DluRect(7, 133, 170, 10));
    // Only the start button of the returned set is kept, as ok_, so it can be disabled while an
    // add runs.
    ok_ = dialogs::MakeCheckListButtons(this, list_, "设为自选股", shell::DluRect(181, 131, 45, 14),
                                        shell::DluRect(229, 131, 45, 14), shell::DluRect(277, 131, 56, 14))
              .start;
    connect(ok_, &QPushButton::clicked, this, &CPoolPickDlg::OnSetFavourites);
    // The lParam is unused; each report carries its result in wParam.
    target_ = shell::QtReportTarget::Create(this, [this](unsigned message, platform::WParam w, platform::LParam) {
        if (message == platform::WM_POOL_LOADED) OnPoolLoaded(w);
        if (message == platform::WM_POOL_ADDED) OnPoolAdded(w);
    });
}

CPoolPickDlg::~CPoolPickDlg() {
    // A worker still running keeps its own share of the block; its report
    // finds the window closed.
    if (target_) target_->Close();
}

void CPoolPickDlg::SetPoolKind(const char* kind) {
    kind_ = kind;
    title_ = pools::PoolTitle(kind_);
    url_ = pools::PoolRequestUrl(kind_);
}

void CPoolPickDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The flag makes the download start on the first show only, so hiding and showing the dialog
    // again does not fetch the pool again.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
}

void CPoolPickDlg::OnInitDialog() {
    setWindowTitle(QString::fromStdString(title_));
    // Records from any earlier fill are cleared before the worker starts writing into the block.
    block_->records.clear();
    block_->url = url_;
    block_->window = target_;
    status_->setText(QString::fromUtf8(kLoading));
    if (!pools::StartPoolDownload(block_)) status_->setText(QString::fromUtf8(exchange::kWorkerNotStartedText));
}

void CPoolPickDlg::OnPoolLoaded(platform::WParam parsed) {
    // A non-empty title written into the block by the download replaces the kind's title.
    if (!block_->title.empty()) setWindowTitle(QString::fromStdString(block_->title));
    // A zero parse result and an empty record set both count as failure and leave the list as it
    // was.
    if (parsed == 0 || block_->records.empty()) {
        status_->setText(QString::fromUtf8(kLoadFailed));
        return;
    }
    status_->setText(QString::fromUtf8(kLoaded));
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : block_->records) rows.push_back(pools::PoolListRow(r));
    dialogs::FillCheckList(list_, rows);
}

void CPoolPickDlg::OnSetFavourites() {
    const std::vector<bool> ticked = dialogs::TickedRows(list_);
    // Rows exist only once the download has reported, so the block is the
    // dialog's alone when it is marked here.
    bool any = false;
    // An empty ticked vector leaves any false, so an empty list reports that nothing is ticked.
    for (bool t : ticked) any = any || t;
    if (!any) {
        status_->setText(QString::fromUtf8(kNothingTicked));
        return;
    }
    pools::MarkSelected(*block_, ticked);
    status_->setText(QString::fromUtf8(kAdding));
    // ok_ stays disabled until OnPoolAdded or a failed start enables it again, so no second add
    // can start on the same block meanwhile.
    ok_->setEnabled(false);
    if (!pools::StartPoolAdd(block_)) {
        status_->setText(QString::fromUtf8(exchange::kWorkerNotStartedText));
        ok_->setEnabled(true);
    }
}

void CPoolPickDlg::OnPoolAdded(platform::WParam inserted) {
    // The inserted count fills the %d of the message, so 3 shows a count of 3; added_ is set only
    // for a non-zero count and is never cleared.
    status_->setText(QString::fromStdString(platform::CFormat(kAdded, static_cast<int>(inserted))));
    ok_->setEnabled(true);
    if (inserted != 0) added_ = true;
}
