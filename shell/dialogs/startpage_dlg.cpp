/*
 * Runs the frameless modal start page. A one-shot timer starts a server check, and the Sync button
 * runs a stock-code sync followed, on success, by a data sync of the favourites. Each step runs on
 * a worker given a heap block that carries target_ and a message id. Reports come back through the
 * report target, and the handler frees the block on any non-progress status. state_ decides which
 * buttons are enabled and what the start button says, so each handler feeds it the status and then
 * calls ApplyButtons.
 */
#include "shell/dialogs/startpage_dlg.h"

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "core/data/program_data.h"
#include "exchange/sync/data_sync.h"
#include "exchange/sync/exchange_state.h"
#include "exchange/sync/server_check.h"
#include "exchange/sync/stock_code_sync.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/fixed_addresses.h"
#include "platform/report_messages.h"
#include "platform/user_message.h"
#include "shell/common/dialog_controls.h"
#include "shell/common/dialog_units.h"
#include "shell/common/labels.h"
#include "shell/common/qt_report_target.h"
#include "shell/dialogs/startpage_pictures.h"

namespace {

using shell::Button;

constexpr int kStartDelayMs = 1000;
constexpr char kProductName[] = "Veltram";

// The status line keeps to one line in the dialog font or, when that is a
// little too wide, in a smaller size down to this one; a line broken before
// its last mark reads as two. Longer texts wrap in the dialog font.
constexpr int kSmallestStatusPixels = 10;

// Tries each pixel size from the dialog font's size down to kSmallestStatusPixels and returns the
// first one that fits the width on one line; a 13-pixel font tries 13, 12, 11 and 10. If none
// fits, the dialog font is returned and the label wraps. A font set in points has pixelSize -1, so
// the loop does not run.
QFont StatusFont(const QString& text, int width) {
    QFont font = shell::DialogFont();
    for (int size = font.pixelSize(); size >= kSmallestStatusPixels; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width) return font;
    }
    return shell::DialogFont();
}

QLabel* Picture(QWidget* parent, const QImage& image, QRect area) {
    auto* label = shell::PictureLabel(
        parent, QPixmap::fromImage(image.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    label->setGeometry(area);
    return label;
}

}  // namespace

CStartpageDlg::CStartpageDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("IDD_195");
    setFont(shell::DialogFont());
    setFixedSize(shell::DluX(267), shell::DluY(158));
    setModal(true);

    // The modal frame of a dialog without a caption bar.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The frame covers the whole fixed-size dialog and passes mouse events through to the controls
    // beneath it.
    frame->setGeometry(rect());
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    Picture(this, startpage::Banner(), shell::DluRect(0, 0, 267, 111));
    auto* site = shell::TextLabel(
        this, QString::fromUtf8(platform::kWebSiteAddressText) + "\n" + QString::fromUtf8(platform::kWebSiteNameText));
    site->setGeometry(shell::DluRect(9, 122, 52, 17));
    // The address is longer than the static is wide in the dialog font.
    QFont small = shell::DialogFont();
    small.setPixelSize(10);
    site->setFont(small);
    Picture(this, startpage::Rule(), shell::DluRect(70, 114, 1, 39));
    status_ = shell::TextLabel(this);
    status_->setObjectName("IDC_1036");
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setGeometry(shell::DluRect(77, 122, 183, 19));

    start_ = Button(this, "IDC_1038", exchange::kStartText, shell::DluRect(76, 142, 48, 14));
    sync_ = Button(this, "IDC_1037", "数据同步", shell::DluRect(127, 142, 51, 14));
    server_ = Button(this, "IDC_1050", "切换服务器", shell::DluRect(181, 142, 51, 14));
    cancel_ = Button(this, "IDCANCEL", "取消", shell::DluRect(235, 142, 24, 14));

    connect(start_, &QPushButton::clicked, this, &QDialog::accept);
    connect(sync_, &QPushButton::clicked, this, &CStartpageDlg::OnSync);
    connect(server_, &QPushButton::clicked, this, &CStartpageDlg::ShowServerMenu);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    target_ = shell::QtReportTarget::Create(this, [this](unsigned message, platform::WParam w, platform::LParam l) {
        switch (message) {
            case platform::WM_SERVERCHECK_REPORT:
                OnServerCheckReport(w, l);
                break;
            case platform::WM_CODESYNC_REPORT:
                OnCodeSyncReport(w, l);
                break;
            case platform::WM_DATASYNC_REPORT:
                OnDataSyncReport(w, l);
                break;
            default:
                break;
        }
    });
    // SetWorkerStarter can replace this default before the timer fires.
    startWorker_ = [](std::function<void()> routine) { return exchange::Workers().Start(std::move(routine)); };
    startTimer_.setSingleShot(true);
    connect(&startTimer_, &QTimer::timeout, this, &CStartpageDlg::OnTimer);
    OnInitDialog();
}

CStartpageDlg::~CStartpageDlg() {
    if (target_) target_->Close();
}

void CStartpageDlg::OnInitDialog() {
    start_->setIcon(startpage::StartIcon());
    sync_->setIcon(startpage::SyncIcon());
    ApplyButtons();
    setWindowTitle(kProductName);
    // The timer is started from the constructor through OnInitDialog, so the one-second delay
    // counts from construction rather than from the first show.
    startTimer_.start(kStartDelayMs);
}

void CStartpageDlg::OnTimer() { StartServerCheck(); }

void CStartpageDlg::ApplyButtons() {
    const exchange::StartPageButtons& b = state_.Buttons();
    start_->setEnabled(b.start);
    start_->setText(QString::fromStdString(b.startText));
    sync_->setEnabled(b.sync);
    server_->setEnabled(b.server);
}

void CStartpageDlg::done(int result) {
    // A worker still running finds no window for its later reports and
    // frees its block itself; start-up's exit waits for it.
    startTimer_.stop();
    if (target_) target_->Close();
    // The cursor is reset even while a worker runs, because its final report will no longer reach
    // this page.
    SetBusy(false);
    QDialog::done(result);
}

// The page is marked busy and state_ is told before the start attempt. On failure only the cursor
// is undone here, and the state is left to OnWorkerNotStarted.
bool CStartpageDlg::StartWorker(exchange::ThreadReport* block, unsigned (*proc)(exchange::ThreadReport*)) {
    SetBusy(true);
    state_.OnWorkerStarted();
    // From here the worker and the report handler own the block.
    if (startWorker_([block, proc] { proc(block); })) return true;
    delete block;  // the program is ending
    SetBusy(false);
    return false;
}

void CStartpageDlg::OnWorkerNotStarted(void (exchange::StartPageState::*failedReport)(int)) {
    // The page goes on as after that worker's failure.
    (state_.*failedReport)(exchange::kReportFailed);
    ApplyButtons();
    SetStatusText(exchange::kWorkerNotStartedText);
}

void CStartpageDlg::StartServerCheck() {
    // OnServerCheckReport frees the block on the worker's final report, and StartWorker frees it
    // if the worker never starts.
    auto* report = new exchange::ThreadReport;
    report->window = target_;
    report->message = platform::WM_SERVERCHECK_REPORT;
    if (!StartWorker(report, exchange::ServerCheckThreadProc))
        OnWorkerNotStarted(&exchange::StartPageState::OnServerCheckReport);
}

void CStartpageDlg::StartCodeSync() {
    auto* report = new exchange::ThreadReport;
    report->window = target_;
    report->message = platform::WM_CODESYNC_REPORT;
    if (!StartWorker(report, exchange::StockCodeSyncThreadProc))
        OnWorkerNotStarted(&exchange::StartPageState::OnCodeSyncReport);
}

void CStartpageDlg::StartDataSync() {
    const auto favourites = exchange::ReadFavourites();
    // A failed read hands the buttons back through state_. An empty favourites list closes the
    // page as accepted, since there is nothing to sync.
    if (!favourites) {
        state_.OnFavouritesFailed();
        ApplyButtons();
        return;
    }
    if (favourites->empty()) {
        accept();
        return;
    }
    auto* request = new exchange::SyncRequest;
    request->window = target_;
    request->message = platform::WM_DATASYNC_REPORT;
    request->version = data::GetVersionNumber();
    request->refreshAll = true;
    request->items = exchange::BuildSyncItems(*favourites, g_LatestCloseDate);
    // An empty item list skips the worker, and the page sends its own final report instead.
    if (!request->items.empty()) {
        SetBusy(true);
        state_.OnWorkerStarted();
        if (startWorker_([request] { exchange::DataSyncThreadProc(request); })) return;
        delete request;
        SetBusy(false);
        OnWorkerNotStarted(&exchange::StartPageState::OnDataSyncReport);
        return;
    }
    // Nothing to download: the page's own final report, freed by its handler.
    request->status = exchange::kReportDone;
    request->text = exchange::kNothingToSyncText;
    // If SendReport fails, the handler never sees the block, so it is freed here.
    if (!platform::SendReport(target_, platform::WM_DATASYNC_REPORT, 0, exchange::AsLParam(request))) delete request;
}

void CStartpageDlg::OnServerCheckReport(platform::WParam, platform::LParam lParam) {
    auto* report = exchange::BlockFrom<exchange::ThreadReport>(lParam);
    // text and status are copied out first because the block may be deleted before they are used.
    const std::string text = report->text;
    const int status = report->status;
    if (status != exchange::kReportProgress) {
        delete report;
        SetBusy(false);
    }
    // Unlike the sync handlers, every report goes to state_, including progress reports.
    state_.OnServerCheckReport(status);
    ApplyButtons();
    SetStatusText(text);
}

void CStartpageDlg::OnSync() {
    state_.OnSyncPressed();
    ApplyButtons();
    StartCodeSync();
}

void CStartpageDlg::OnCodeSyncReport(platform::WParam, platform::LParam lParam) {
    auto* report = exchange::BlockFrom<exchange::ThreadReport>(lParam);
    SetStatusText(report->text);
    const int status = report->status;
    // A progress report only updates the text, and the block stays with the worker.
    if (status == exchange::kReportProgress) return;
    delete report;
    state_.OnCodeSyncReport(status);
    ApplyButtons();
    SetBusy(false);
    if (status == exchange::kReportDone) StartDataSync();
}

void CStartpageDlg::OnDataSyncReport(platform::WParam, platform::LParam lParam) {
    auto* request = exchange::BlockFrom<exchange::SyncRequest>(lParam);
    SetStatusText(request->text);
    const int status = request->status;
    if (status == exchange::kReportProgress) return;
    delete request;
    state_.OnDataSyncReport(status);
    SetBusy(false);
    ApplyButtons();
}

void CStartpageDlg::ShowServerMenu() {
    const std::string current = data::GetSetting("HOST");
    // The host table is read only when g_HostList is empty, and the previous servers_ is moved
    // into ChooseServerEntries.
    servers_ = exchange::ChooseServerEntries(g_HostList, g_HostList.empty() ? exchange::ReadHostTable() : std::nullopt,
                                             std::move(servers_));
    QMenu menu(this);
    menu.setObjectName("IDR_244");
    int entry = 0;
    for (const exchange::ServerMenuItem& item : exchange::ServerMenuItems(servers_, current)) {
        QAction* action = menu.addAction(QString::fromStdString(item.text));
        // Entries are numbered from 1, and the number is kept as the action's data; SelectServer
        // later reads servers_[entry - 1].
        action->setObjectName(QString("ID_SERVER%1").arg(++entry));
        action->setData(entry);
        // Only the current server's item is checkable, so the other items show no check mark.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
    }
    if (menu.isEmpty()) return;
    QAction* chosen = menu.exec(server_->mapToGlobal(QPoint(0, server_->height())));
    if (chosen == nullptr) return;
    const int n = chosen->data().toInt();
    // Queued so that SelectServer runs after menu.exec has returned and the local menu is gone.
    QMetaObject::invokeMethod(
        this, [this, n] { SelectServer(n); }, Qt::QueuedConnection);
}

void CStartpageDlg::SelectServer(int entry) {
    if (entry < 1 || entry > static_cast<int>(servers_.size())) return;
    if (!exchange::StoreHostSetting(servers_[static_cast<std::size_t>(entry - 1)].addr)) {
        platform::ShowMessage(exchange::kHostStoreFailedText, platform::MessageButtons::Ok,
                              platform::MessageIcon::Warning);
        return;
    }
    state_.OnServerChosen();
    ApplyButtons();
    // Settings are reloaded from the stored host before the new server check starts.
    data::LoadSettings();
    StartServerCheck();
}

void CStartpageDlg::SetBusy(bool busy) {
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void CStartpageDlg::SetStatusText(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    status_->setFont(StatusFont(shown, status_->contentsRect().width()));
    status_->setText(shown);
}
