/*
 * Builds the home list as a QTableWidget whose header and delegate paint on black, and routes its
 * input. SetLines fills cells from HomeListLine arrays with per-column alignment, and the delegate
 * reads sibling cells of the same row to pick each cell's colour through HomeListCellColor. The
 * table's own scroll bars are switched off; SetupScrollbars creates the two skinned bars in the
 * parent, and arrow keys, the wheel, scrolling, resizing and new lines call UpdateThumbs so their
 * thumbs follow. The bar pointers stay null until SetupScrollbars runs, and each use checks for
 * that.
 */
#include "shell/view/home_list_ctrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "shell/view/home_list_colors.h"
#include "shell/view/home_scrollbars.h"
#include "shell/view/view_geometry.h"

namespace {

constexpr int kHomeListId = 32773;
// Fixed row height in pixels; the hidden vertical header still applies it to every row.
constexpr int kRowHeight = 24;

QFont ListFont() {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(19);  // a cell height of 22
    font.setWeight(QFont::Medium);
    return font;
}

Qt::Alignment AlignmentOf(ColumnAlign align) {
    switch (align) {
        case ColumnAlign::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case ColumnAlign::Centre:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case ColumnAlign::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
    }
    // Reached only if align holds a value outside the enum; it falls back to left.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

CHomeHeaderCtrl::CHomeHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // Sections can be dragged, so the visual order may differ from the logical index; painting and
    // colours go by logical index.
    setSectionsMovable(true);
    setHighlightSections(false);
    // Header clicks are ignored, so the header never selects a column.
    setSectionsClickable(false);
    setFixedHeight(26);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::Base, Qt::black);
    setPalette(p);
}

void CHomeHeaderCtrl::paintEvent(QPaintEvent* event) {
    {
        // The painter lives in its own scope so it is gone before the base class paints the same
        // viewport, as only one QPainter may be active on a device; the fill covers the area past
        // the last section.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), Qt::black);
    }
    QHeaderView::paintEvent(event);
}

// Replaces the styled section with black and centred text, elided on the right when the section is
// narrower than the text.
void CHomeHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    painter->fillRect(rect, Qt::black);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(19);
    font.setWeight(QFont::ExtraBold);
    painter->setFont(font);
    painter->setPen(ToQColor(kHeaderText));
    const QString text = model()->headerData(logicalIndex, Qt::Horizontal).toString();
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter->restore();
}

void HomeListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QAbstractItemModel* model = index.model();
    const int row = index.row();
    // Lets the colour rule read any column of this row by logical index, such as the previous
    // close while painting the close cell.
    const CellText cell = [model, row](int column) {
        return model->index(row, column).data().toString().toStdString();
    };
    const std::optional<ColorRef> rule = HomeListCellColor(index.column(), cell);
    // A rule's colour wins even on a selected row; only cells the rule leaves alone switch to the
    // selection's text colour.
    const ColorRef text = rule ? *rule : (selected ? kSelectionText : kHomeListText);

    painter->save();
    painter->fillRect(option.rect, ToQColor(selected ? kSelectionBackground : kHomeListBackground));
    painter->setFont(option.font);
    painter->setPen(ToQColor(text));
    // Four pixels of padding on each side; the elision width is measured inside it.
    const QRect box = option.rect.adjusted(4, 0, -4, 0);
    // The alignment is the one SetLines stored on the item from the column table.
    const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const QString shown = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, box.width());
    painter->drawText(box, align | Qt::TextSingleLine, shown);
    painter->restore();
}

CHomeListCtrl::CHomeListCtrl(QWidget* parent, QWidget* keyTarget) : QTableWidget(parent), keyTarget_(keyTarget) {
    setObjectName(QStringLiteral("IDC_%1").arg(kHomeListId));
    setHorizontalHeader(new CHomeHeaderCtrl(this));
    verticalHeader()->hide();
    // With ScrollPerItem below, the vertical QScrollBar counts rows while the horizontal one
    // counts pixels, and the skinned bars work in those units.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setShowGrid(false);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several lines can be selected at once; SelectedRows returns them all.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The skinned bars stand in for the list's own.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new HomeListDelegate(this));
    setFont(ListFont());
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(kHomeListBackground));
    p.setColor(QPalette::Window, ToQColor(kHomeListBackground));
    p.setColor(QPalette::Text, ToQColor(kHomeListText));
    setPalette(p);
    // Starts hidden; ShowList shows it together with the bars.
    hide();
}

CHomeListCtrl::~CHomeListCtrl() = default;

void CHomeListCtrl::InsertColumns() {
    // Headers, widths and alignments come from kHomeListColumns by index, so column i here is
    // logical column i.
    setColumnCount(kHomeListColumnCount);
    for (int i = 0; i < kHomeListColumnCount; ++i) {
        auto* item = new QTableWidgetItem(QString::fromUtf8(kHomeListColumns[i].header));
        setHorizontalHeaderItem(i, item);
        setColumnWidth(i, kHomeListColumns[i].width);
    }
}

void CHomeListCtrl::SetLines(const std::vector<HomeListLine>& lines) {
    // clearContents deletes the old items but keeps the header items, so InsertColumns need not
    // run again.
    clearContents();
    setRowCount(static_cast<int>(lines.size()));
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
        for (int c = 0; c < kHomeListColumnCount; ++c) {
            // Each cell gets its own item, owned by the table once set.
            auto* item = new QTableWidgetItem(QString::fromStdString(lines[r][c]));
            item->setTextAlignment(AlignmentOf(kHomeListColumns[c].align));
            setItem(r, c, item);
        }
    }
    // The row count may have changed the vertical maximum, so the thumbs are recomputed.
    UpdateThumbs();
}

std::string CHomeListCtrl::CellText(int row, int column) const {
    // A null item, for a position out of range or not filled, gives an empty string.
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text().toStdString() : std::string();
}

std::vector<int> CHomeListCtrl::SelectedRows() const {
    // Walks every row in order, so the result comes out top to bottom.
    std::vector<int> rows;
    for (int r = 0; r < rowCount(); ++r)
        if (IsRowSelected(r)) rows.push_back(r);
    return rows;
}

int CHomeListCtrl::FirstSelectedRow() const {
    for (int r = 0; r < rowCount(); ++r)
        if (IsRowSelected(r)) return r;
    return -1;
}

bool CHomeListCtrl::IsRowSelected(int row) const {
    // False while no selection model is set.
    return selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
}

void CHomeListCtrl::SetRowSelected(int row, bool selected) {
    // Rows out of range are ignored.
    if (row < 0 || row >= rowCount()) return;
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->select(
        index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
    // Moves the current index without touching the selection, so up and down continue from this
    // line.
    if (selected) selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void CHomeListCtrl::SetupScrollbars() {
    // The bars are siblings in the parent rather than children, so they sit beside the list
    // instead of inside its viewport.
    QWidget* parent = parentWidget();
    verticalBar_ = new CHomeVerticleScrollbar(parent, this);
    horizontalBar_ = new CHomeHorizontalScrollbar(parent, this);
    verticalBar_->hide();
    horizontalBar_->hide();
    LayoutScrollbars();
}

void CHomeListCtrl::LayoutScrollbars() {
    // Nothing to place before SetupScrollbars.
    if (!verticalBar_ || !horizontalBar_) return;
    const QRect g = geometry();
    // Converts the Qt rect to edge form: x 10 with width 600 gives right 610.
    const EdgeRect list{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    const EdgeRect v = VerticalBarPlace(list);
    const EdgeRect h = HorizontalBarPlace(list);
    verticalBar_->setGeometry(v.left, v.top, v.Width(), v.Height());
    horizontalBar_->setGeometry(h.left, h.top, h.Width(), h.Height());
    // A new size changes the page size and maximum, so the thumbs move.
    UpdateThumbs();
}

void CHomeListCtrl::ShowList(bool show) {
    setVisible(show);
    if (verticalBar_) verticalBar_->setVisible(show);
    if (horizontalBar_) horizontalBar_->setVisible(show);
    if (show) UpdateThumbs();
}

void CHomeListCtrl::UpdateThumbs() {
    if (verticalBar_) verticalBar_->UpdateThumb();
    if (horizontalBar_) horizontalBar_->UpdateThumb();
}

void CHomeListCtrl::keyPressEvent(QKeyEvent* event) {
    // Only up and down keep the table's own handling; PageUp, Home and other keys go to
    // keyTarget_, and are dropped when it is null.
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            QTableWidget::keyPressEvent(event);
            UpdateThumbs();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter opens the selection through LineActivated without passing the key to the
            // table.
            Q_EMIT LineActivated();
            return;
        default:
            if (keyTarget_) QApplication::sendEvent(keyTarget_, event);
            return;
    }
}

void CHomeListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    // A double click on empty space below the last line emits nothing.
    if (indexAt(event->position().toPoint()).isValid()) Q_EMIT LineActivated();
}

void CHomeListCtrl::mousePressEvent(QMouseEvent* event) {
    // The right button never reaches the table's handler, so it cannot start a drag selection or
    // move the current cell.
    if (event->button() == Qt::RightButton) {
        // A right click on an unselected line selects it first, as a list does.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && !IsRowSelected(index.row())) {
            clearSelection();
            SetRowSelected(index.row(), true);
        }
        // Emitted on empty space too, with the selection left as it was.
        Q_EMIT MenuRequested();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void CHomeListCtrl::wheelEvent(QWheelEvent* event) {
    QTableWidget::wheelEvent(event);
    UpdateThumbs();
}

void CHomeListCtrl::scrollContentsBy(int dx, int dy) {
    // Catches scrolling the other handlers do not see, such as the table bringing the current cell
    // into view.
    QTableWidget::scrollContentsBy(dx, dy);
    UpdateThumbs();
}

void CHomeListCtrl::resizeEvent(QResizeEvent* event) {
    // A resize changes the page size and maximum, so the thumbs follow.
    QTableWidget::resizeEvent(event);
    UpdateThumbs();
}
