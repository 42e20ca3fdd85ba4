/*
 * Builds the updater's one dialog from fixed controls placed in dialog units, runs the update
 * check before it is shown, and acts on two clicks of its OK button. The constructor creates the
 * controls of every page up front, the finish-page ones hidden. OnInitDialog runs the check
 * through m_check and returns false whenever there is nothing to show. The first OK click replaces
 * the files and shows the finish page; the second reads the check boxes, does what ActionOnFinish
 * returns and closes.
 */
#include "updater/gui/updater_dlg.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdio>
#include <utility>

#include "shell/common/dialog_units.h"
#include "updater/file_replacement.h"

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Object name for a control ID: 1004 gives "IDC_1004", which ShowFinishPage uses with findChild to
// reach labels it keeps no pointer to.
QString ControlName(int id) { return QStringLiteral("IDC_%1").arg(id); }

}  // namespace

// The pictures are compiled into a static library: registered by hand,
// since nothing else pulls their object file in.
static void InitUpdaterResources() { Q_INIT_RESOURCE(updater); }

namespace {

QImage LoadPicture(const QString& name) {
    InitUpdaterResources();
    return QImage(name);
}

}  // namespace

CUpdaterDlg::CUpdaterDlg(UpdaterEnvironment environment, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_environment(std::move(environment)),
      m_check(m_environment.settings),
      m_sidePicture(LoadPicture(QStringLiteral(":/updater/129.png"))) {
    setObjectName(QStringLiteral("IDD_102"));
    setWindowTitle(QStringLiteral("在线升级"));
    setFont(shell::DialogFont());
    setFixedSize(shell::DluRect(0, 0, 277, 185).size());

    AddStatic(1004, "欢迎使用在线升级。", 88, 7, 121, 8, true);
    AddStatic(1005, "下列文件的最新版本已经下载到临时目录：", 88, 20, 182, 8, true);
    m_fileList = new QTreeWidget(this);
    m_fileList->setObjectName(ControlName(1003));
    m_fileList->setGeometry(shell::DluRect(88, 31, 182, 84));
    m_fileList->setRootIsDecorated(false);
    m_fileList->setColumnCount(2);
    m_fileList->setHeaderLabels({QStringLiteral("文件名"), QStringLiteral("MD5哈希值")});
    m_fileList->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    m_fileList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    m_fileList->header()->setStretchLastSection(false);
    m_fileList->setColumnWidth(0, 150);
    m_fileList->setColumnWidth(1, 100);
    AddStatic(1006, "点击下一步将更新软件到最新版本。", 88, 133, 182, 8, true)->setAlignment(Qt::AlignRight);
    AddStatic(1007, "更新过程降会强制重启正在运行的软件。", 88, 145, 182, 8, true)->setAlignment(Qt::AlignRight);

    // The finish-page labels start hidden; the success pair and the failure pair share rectangles,
    // as do the two check boxes below, and only one of each is shown.
    AddStatic(1008, "感谢使用在线升级。", 88, 7, 167, 8, false);
    AddStatic(1009, "您电脑上的程序文件都已经升级到最新版本。", 88, 20, 182, 8, false);
    m_runBox = new QCheckBox(QStringLiteral("运行升级后的主程序"), this);
    m_runBox->setObjectName(ControlName(1010));
    m_runBox->setGeometry(shell::DluRect(94, 120, 88, 10));
    m_runBox->hide();
    AddStatic(1011, "在线升级没有成功。", 88, 7, 176, 8, false);
    AddStatic(1012, "更新过程出现意外，请直接下载更新包进行升级。", 88, 20, 182, 8, false);
    m_visitBox = new QCheckBox(QStringLiteral("访问网站下载升级包"), this);
    m_visitBox->setObjectName(ControlName(1013));
    m_visitBox->setGeometry(shell::DluRect(94, 120, 88, 10));
    m_visitBox->hide();

    m_okButton = new QPushButton(QStringLiteral("下一步(&N) >"), this);
    m_okButton->setObjectName(QStringLiteral("IDOK"));
    m_okButton->setGeometry(shell::DluRect(165, 166, 50, 16));
    m_okButton->setDefault(true);
    // accept() is overridden to call OnOK as well, so any accept takes the same path.
    connect(m_okButton, &QPushButton::clicked, this, &CUpdaterDlg::OnOK);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("IDCANCEL"));
    m_cancelButton->setGeometry(shell::DluRect(220, 166, 50, 16));
    // Cancel closes with the rejected result; ShowFinishPage disables it after the replacement.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Hidden: their rectangles place the separator line and the side picture.
    m_separator = AddStatic(1000, "", 7, 152, 263, 8, false);
    m_pictureFrame = AddStatic(1001, "", 7, 7, 84, 165, false);
}

QLabel* CUpdaterDlg::AddStatic(int id, const char* text, int x, int y, int width, int height, bool visible) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setTextFormat(Qt::PlainText);  // the failure line comes from the request block
    label->setObjectName(ControlName(id));
    label->setGeometry(shell::DluRect(x, y, width, height));
    label->setVisible(visible);
    return label;
}

// true copies the check boxes into the two flags; false pushes the flags into the boxes.
void CUpdaterDlg::UpdateData(bool fromControls) {
    if (fromControls) {
        m_runMainProgram = m_runBox->isChecked();
        m_visitWebsite = m_visitBox->isChecked();
    } else {
        m_runBox->setChecked(m_runMainProgram);
        m_visitBox->setChecked(m_visitWebsite);
    }
}

bool CUpdaterDlg::FindParentProcess() {
    m_parent = platform::ParentProcess::Find();
    m_mainProgramPath = m_parent.executable().string();
    // Passed later to MakeFinishPage and ActionOnFinish, which choose the finish page and the
    // action from it.
    m_parentIsMainProgram = updater::IsMainProgramParent(m_parent.executable(), m_check.appDir());
    // Our own process is always known; a parent we cannot hold only leaves
    // the path empty, and then nothing is ended or restarted.
    return true;
}

bool CUpdaterDlg::OnInitDialog() {
    m_hIcon = QIcon(QPixmap::fromImage(LoadPicture(QStringLiteral(":/updater/131.png"))));
    setWindowIcon(m_hIcon);
    m_runMainProgram = true;
    m_visitWebsite = true;
    UpdateData(false);

    m_check.ReadParameters(m_environment.commandLineAddress);
    // Without its own directory the updater cannot tell what to replace.
    if (!m_check.SetAppDir(m_environment.appDir)) return false;
    if (!FindParentProcess()) return false;
    if (const std::string caption = m_check.Parameter("caption"); !caption.empty()) setWindowTitle(Text(caption));
    // The list download, the local scan and the pending set are built in this order, and
    // pendingFiles is read only after all three.
    m_check.DownloadFileList(m_check.Parameter("md5list"));
    m_check.ScanLocalFiles(m_environment.appDir);
    m_check.FindPendingFiles();
    // Each false return leaves RunDialog without showing the dialog; the temporary directory is
    // resolved only once something is pending.
    if (m_check.pendingFiles().empty()) return false;
    if (!m_check.ResolveTempDir()) return false;
    m_check.DownloadUpdates();
    if (m_check.downloadFailed()) return false;
    FillFileList();
    return true;
}

void CUpdaterDlg::FillFileList() {
    m_fileList->clear();
    for (const updater::FileListRow& row : updater::FileListRows(m_check.pendingFiles())) {
        auto* item = new QTreeWidgetItem(m_fileList, {Text(row.path), Text(row.md5)});
        item->setTextAlignment(1, Qt::AlignCenter);
    }
}

bool CUpdaterDlg::ReplaceFiles() {
    // No hooks are passed; the result is true only when every pending file was copied.
    return updater::ReplaceFiles(m_check.pendingFiles(), m_check.appDir(), m_check.tempDir()).allCopied;
}

void CUpdaterDlg::ShowFinishPage(bool success) {
    // These labels have no member pointers, so they are looked up by object name.
    for (int id : {1004, 1005, 1006, 1007}) findChild<QLabel*>(ControlName(id))->hide();
    m_fileList->hide();
    m_cancelButton->setEnabled(false);

    const updater::FinishPage finish = updater::MakeFinishPage(success, m_parentIsMainProgram, m_check.params());
    // Stored so the next OK click takes the finish branch of OnOK instead of replacing again.
    m_page = finish.page;
    if (success) {
        findChild<QLabel*>(ControlName(1008))->show();
        findChild<QLabel*>(ControlName(1009))->show();
        m_runMainProgram = finish.runMainProgram;
        m_runBox->setChecked(m_runMainProgram);
        // The restart box is shown only when MakeFinishPage says so; its checked state comes from
        // MakeFinishPage either way.
        m_runBox->setVisible(finish.showRestartBox);
    } else {
        findChild<QLabel*>(ControlName(1011))->show();
        auto* second = findChild<QLabel*>(ControlName(1012));
        // The second failure line is replaced by the text MakeFinishPage gives, hence the
        // plain-text labels.
        second->setText(Text(finish.secondLine));
        second->show();
        m_visitBox->show();
    }
    m_okButton->setText(Text(finish.okText));
}

void CUpdaterDlg::OnOK() {
    if (m_page == updater::UpdaterPage::FileList) {
        ShowFinishPage(ReplaceFiles());
        return;
    }
    // Second click: the boxes' states, with the page and parameters, decide what ActionOnFinish
    // returns.
    UpdateData(true);
    const updater::FinishAction action =
        updater::ActionOnFinish(m_page, m_runMainProgram, m_visitWebsite, m_parentIsMainProgram, m_check.params());
    switch (action.kind) {
        case updater::FinishAction::Kind::RestartMainProgram: {
            // Started again only once the old one has gone, so the new one
            // does not find itself already running.
            if (!m_parent.End(m_environment.endGrace)) {
                std::fprintf(stderr, "fennlow: the main program did not end\n");
                // A main program that does not end is not started again, but the dialog still
                // closes below.
                break;
            }
            const std::filesystem::path dir =
                m_parent.workingDirectory().empty() ? std::filesystem::current_path() : m_parent.workingDirectory();
            if (!platform::LaunchChildIn(dir, m_mainProgramPath)) {
                std::fprintf(stderr, "fennlow: %s not started\n", m_mainProgramPath.c_str());
            }
            break;
        }
        case updater::FinishAction::Kind::OpenAddress:
            // Nothing is opened when no opener was supplied; the opener's result is not checked.
            if (m_environment.openAddress) m_environment.openAddress(action.address);
            break;
        case updater::FinishAction::Kind::Close:
            break;
    }
    // Every action kind, a failed restart included, ends the dialog as accepted.
    done(QDialog::Accepted);
}

void CUpdaterDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect line = m_separator->geometry();
    painter.setPen(QColor(164, 164, 164));
    painter.drawLine(line.left(), line.bottom(), line.right(), line.bottom());
    // Unscaled, cut at the bottom-right corner of the picture's frame.
    const QRect frame = m_pictureFrame->geometry();
    // QRect::right() and bottom() are inclusive, so adding 1 gives the size: a frame with right()
    // 135 and bottom() 270 yields a 136 by 271 area from the origin, taking in the margin above
    // and left of the frame.
    const QRect target(0, 0, frame.right() + 1, frame.bottom() + 1);
    painter.drawImage(target.topLeft(), m_sidePicture, target);
}
