// The home list: a report-style table of the favourites on black, each cell
// coloured from the values of its line, the selection in its own colours, a
// dark header whose columns the user may drag, and two skinned scroll bars
// beside it in place of its own. Keys other than up, down and Enter go to
// the view.
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "shell/view/color_ref_qt.h"
#include "shell/view/home_list_rows.h"

class CHomeVerticleScrollbar;
class CHomeHorizontalScrollbar;

class CHomeHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    explicit CHomeHeaderCtrl(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
};

// Colours each cell by the home list's rules.
class HomeListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CHomeListCtrl : public QTableWidget {
    Q_OBJECT
public:
    // keyTarget receives the keys the list does not keep.
    CHomeListCtrl(QWidget* parent, QWidget* keyTarget);
    ~CHomeListCtrl() override;

    // Creates the two bars in the list's parent and places them.
    void SetupScrollbars();
    // Places the bars beside the list and brings their thumbs up to date.
    void LayoutScrollbars();
    void ShowList(bool show);
    bool IsRowSelected(int row) const;
    void SetRowSelected(int row, bool selected);

    // The columns, with their headers, widths and alignments.
    void InsertColumns();
    // Replaces every line.
    void SetLines(const std::vector<HomeListLine>& lines);
    // The text of a line's cell by logical column.
    std::string CellText(int row, int column) const;
    std::vector<int> SelectedRows() const;  // top to bottom
    int FirstSelectedRow() const;           // -1 when none

    CHomeVerticleScrollbar* VerticalBar() const { return verticalBar_; }
    CHomeHorizontalScrollbar* HorizontalBar() const { return horizontalBar_; }

Q_SIGNALS:
    // Double click or Enter on a line (open it), right click (its menu).
    void LineActivated();
    void MenuRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateThumbs();

    QWidget* keyTarget_;
    CHomeVerticleScrollbar* verticalBar_ = nullptr;
    CHomeHorizontalScrollbar* horizontalBar_ = nullptr;
};
