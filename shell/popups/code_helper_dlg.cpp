/*
 * Runs the quick-search popup. Edits to the text refilter entries_ through OnFilterChanged, which
 * resets the model and selects its first row. The model reads entries_ through a pointer using
 * indexes from the last filter, so FillCodeList must refilter right after replacing the entries.
 * An event filter on both the edit and the list takes Up and Down for wrap-around selection and
 * turns lower-case letters into capitals. Enter picks the selected row and hides. Showing the
 * popup resets the text to the initial character. Losing activation hides it.
 */
#include "shell/popups/code_helper_dlg.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

#include "shell/common/dialog_units.h"
#include "shell/popups/code_helper_list_model.h"
#include "shell/popups/code_helper_model.h"

namespace {

// The typed text stays unselected when the edit gets the focus, so the next
// key adds to it.
class CodeEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // The base class may mark the whole text on focus; unmarking it and putting the cursor at the
    // end makes the next key append.
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        deselect();
        end(false);
    }
};

}  // namespace

// A tool window that stays on top floats over the view and is not treated as a main window.
CCodeHelperDlg::CCodeHelperDlg(QWidget* parentView, CodeHelperHost* host)
    : QDialog(parentView, Qt::Tool | Qt::WindowStaysOnTopHint),
      host_(host),
      model_(new popups::CodeHelperListModel(this)),
      list_(new QTableView(this)),
      edit_(new CodeEdit(this)) {
    setObjectName("IDD_144");
    setWindowTitle(QString::fromUtf8("代码精灵"));
    setFont(shell::DialogFont());
    setFixedSize(shell::DluX(102), shell::DluY(122));

    list_->setObjectName("IDC_1000");
    list_->setGeometry(shell::DluRect(0, 0, 102, 107));
    list_->setModel(model_);
    list_->horizontalHeader()->hide();
    list_->verticalHeader()->hide();
    // Rows are four pixels taller than the font.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    list_->setShowGrid(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    list_->setColumnWidth(0, 60);
    list_->setColumnWidth(1, 70);
    list_->setColumnHidden(2, true);  // the market, held unseen
    // The selection stays marked while the edit has the focus.
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    list_->setPalette(palette);
    // The filter sees keys before the list, so Up and Down move the selection the same way from
    // either control.
    list_->installEventFilter(this);
    connect(list_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) PickRow(index.row());
    });

    edit_->setObjectName("IDC_1001");
    edit_->setGeometry(shell::DluRect(0, 107, 102, 14));
    edit_->setMaxLength(255);
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, &CCodeHelperDlg::OnFilterChanged);

    // Until a code list arrives, the list holds only the seven indicator entries.
    FillCodeList({});
}

CCodeHelperDlg::~CCodeHelperDlg() = default;

void CCodeHelperDlg::FillCodeList(const std::vector<StockCodeRecord>& codes) {
    entries_ = popups::CodeHelperEntries(codes);
    OnFilterChanged();
}

void CCodeHelperDlg::OnFilterChanged() {
    // One model reset: the list repaints once, with the first row selected.
    model_->SetMatches(&entries_, popups::FilterEntries(entries_, edit_->text().toStdString()));
    // With no match there is no row to select, and Enter then picks nothing.
    if (model_->rowCount() > 0) SelectRow(0);
}

int CCodeHelperDlg::SelectedRow() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    // The list uses single selection, so there is at most one row; -1 means none.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CCodeHelperDlg::SelectRow(int row) {
    if (row < 0) {
        list_->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    // Making the row current as well as selected means keyboard steps start from it; the whole row
    // is marked.
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list_->scrollTo(index);
}

void CCodeHelperDlg::PickRow(int row) {
    const StockCodeRecord* entry = model_->RowEntry(row);
    // An out-of-range row gives no entry, so a stale row number does nothing.
    if (!entry || !host_) return;
    // Copies: the host may refill the list.
    const std::string code = entry->code, market = entry->market;
    // Entries whose market is "ID" are indicators and go by code, for example "MACD". Every other
    // entry goes to the stock pick along with its market.
    if (market == popups::kIndicatorMarket) {
        host_->PickIndicator(code);
    } else {
        host_->PickStock(code, market);
    }
}

void CCodeHelperDlg::accept() {
    const int row = SelectedRow();
    // The pick comes before the base accept hides the dialog.
    if (row >= 0) PickRow(row);
    QDialog::accept();
}

void CCodeHelperDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Bottom-right corner on the owner's bottom-right corner.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = owner->geometry();
        const QRect frameArea = frameGeometry();
        // Places the frame's top-left so its bottom-right lands on the owner's. An owner ending at
        // (799, 599) with a 200 x 240 frame gives (600, 360).
        const QPoint corner = area.bottomRight() - QPoint(frameArea.width() - 1, frameArea.height() - 1);
        move(corner + (pos() - frameArea.topLeft()));
    }
    activateWindow();
    // Activation comes first, so the focus lands in the edit and typing goes there.
    edit_->setFocus();
    {
        // The same text as last time sends no change, yet the list must
        // start again from its first row.
        const QSignalBlocker quiet(edit_);
        // A zero initial character leaves the edit empty.
        edit_->setText(initialChar_ ? QString(QChar(initialChar_)) : QString());
    }
    // The one refilter for the new text, run while the signal is unblocked.
    OnFilterChanged();
    // The cursor goes after the initial character, so the next typed key follows it.
    edit_->setCursorPosition(edit_->text().size());
}

void CCodeHelperDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Clicking anywhere else hides the popup.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) hide();
}

void CCodeHelperDlg::keyPressEvent(QKeyEvent* event) {
    // The edit and the list leave Enter to the dialog, which has no default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CCodeHelperDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            // Returning true keeps the list from also moving its own current row. With 5 rows and
            // row 4 selected, Down gives row 0.
            SelectRow(popups::StepSelection(SelectedRow(), model_->rowCount(), key->key() == Qt::Key_Down));
            return true;
        }
        const QString text = key->text();
        // Only a single unshifted letter typed into the edit, without Ctrl or Alt, is replaced.
        // Shifted letters already arrive as capitals and pass through.
        if (watched == edit_ && text.size() == 1 && text[0] >= 'a' && text[0] <= 'z' &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // For example, a typed 'm' is inserted as "M"; consuming the event stops the
            // lower-case letter from going in as well.
            edit_->insert(QString(QChar(popups::TypedCharacter(text[0].toLatin1()))));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
