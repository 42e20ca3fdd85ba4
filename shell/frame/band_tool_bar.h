// The main toolbar as a band over the background picture (bitmap 150). The
// styles draw a toolbar's panel from a plain colour, so the band paints its
// picture itself and leaves only the move handle to the style.
#pragma once

#include <QPixmap>
#include <QToolBar>

class BandToolBar : public QToolBar {
public:
    BandToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {}
    void SetBackground(const QPixmap& picture) { background_ = picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap background_;
};
