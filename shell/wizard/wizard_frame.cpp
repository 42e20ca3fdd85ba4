/*
 * Implements the page handling of the wizard frame. Pages are added in order and reparented to the
 * dialog. ActivatePage runs a page's OnInitDialog on its first showing, hides the old page,
 * updates which of Back, Next and Finish are enabled, then calls OnSetActive. Button clicks arrive
 * through the connections MakeButton makes: Move asks the current page's back or next hook and
 * then its OnKillActive before switching, while OnFinish and reject ask the created pages in order
 * and stop at the first refusal.
 */
#include "shell/wizard/wizard_frame.h"

#include <QFrame>
#include <QPushButton>

#include "shell/common/dialog_units.h"

CNewWizPage::CNewWizPage(int resourceId) : resourceId_(resourceId) {
    setObjectName(QStringLiteral("IDD_%1").arg(resourceId));
    // Pages are drawn on white.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFont(shell::DialogFont());
    // Pages start hidden; ActivatePage is the one place that shows a page.
    hide();
}

QFont CNewWizPage::TitleFont() {
    QFont font = shell::DialogFont();
    font.setBold(true);
    font.setPixelSize(16);
    return font;
}

CNewWizDialog::CNewWizDialog(int resourceId, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("IDD_%1").arg(resourceId));
    setFont(shell::DialogFont());
}

CNewWizDialog::~CNewWizDialog() = default;

QPushButton* CNewWizDialog::MakeButton(int id, const QString& text, const QRect& geometry) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(id == kWizardCancelId ? QStringLiteral("IDCANCEL") : QStringLiteral("IDC_%1").arg(id));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    switch (id) {
        case kWizardBackId:
            back_ = button;
            connect(button, &QPushButton::clicked, this, &CNewWizDialog::OnBack);
            break;
        case kWizardNextId:
            next_ = button;
            connect(button, &QPushButton::clicked, this, &CNewWizDialog::OnNext);
            break;
        case kWizardCancelId:
            cancel_ = button;
            connect(button, &QPushButton::clicked, this, &CNewWizDialog::reject);
            break;
        case kWizardFinishId:
            finish_ = button;
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, &CNewWizDialog::OnFinish);
            break;
        // Any other id gets a named button that is not stored or connected.
        default:
            break;
    }
    return button;
}

void CNewWizDialog::AddPage(CNewWizPage* page) {
    page->setParent(this);
    page->hide();
    page->wizard_ = this;
    pages_.push_back(page);
}

CNewWizPage* CNewWizDialog::CurrentPage() const {
    // current_ is -1 until a page has been activated, so this gives null then.
    return current_ >= 0 && current_ < PageCount() ? pages_[current_] : nullptr;
}

void CNewWizDialog::ShowFirstPage() {
    if (!pages_.empty()) ActivatePage(0);
}

bool CNewWizDialog::ActivatePage(int index) {
    CNewWizPage* page = pages_.at(index);
    // The page is laid over the placeholder's current geometry on every activation; with no
    // placeholder set it keeps its own.
    if (placeholder_ != nullptr) page->setGeometry(placeholder_->geometry());
    // created_ is set before OnInitDialog runs, so the init runs at most once even if it returns
    // false, and its result is ignored.
    if (!page->created_) {
        page->created_ = true;
        page->OnInitDialog();
    }
    if (CNewWizPage* old = CurrentPage(); old != nullptr && old != page) old->hide();
    current_ = index;
    page->show();
    page->raise();
    UpdateButtons();
    page->OnSetActive();
    return true;
}

void CNewWizDialog::UpdateButtons() {
    // current_ <= 0 also treats the no-page state -1 as first; with a single page it is both first
    // and last, so only Finish is enabled.
    const bool first = current_ <= 0;
    const bool last = current_ == PageCount() - 1;
    if (back_ != nullptr) back_->setEnabled(!first);
    if (next_ != nullptr) next_->setEnabled(!last);
    if (finish_ != nullptr) finish_->setEnabled(last);
}

void CNewWizDialog::Move(int step) {
    CNewWizPage* page = CurrentPage();
    if (page == nullptr) return;
    const int target = current_ + step;
    // For example, Next on the last page returns here without asking the page's hook.
    if (target < 0 || target >= PageCount()) return;
    const int answer = step < 0 ? page->OnWizardBack() : page->OnWizardNext();
    // Any answer other than -1 moves exactly one page, because the target comes from step and not
    // from the answer.
    if (answer == -1) return;
    if (!page->OnKillActive()) return;
    ActivatePage(target);
}

void CNewWizDialog::OnBack() { Move(-1); }
void CNewWizDialog::OnNext() { Move(+1); }

void CNewWizDialog::OnFinish() {
    CNewWizPage* page = CurrentPage();
    if (page == nullptr || !page->OnKillActive()) return;
    for (CNewWizPage* p : pages_)
        if (p->created_ && !p->OnWizardFinish()) return;
    done(kWizardFinishId);
}

void CNewWizDialog::reject() {
    // The first created page that refuses keeps the dialog open.
    for (CNewWizPage* p : pages_)
        if (p->created_ && !p->OnQueryCancel()) return;
    QDialog::reject();
}
