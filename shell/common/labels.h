// Every label of the program's windows is made here. A text label is
// always plain text: many show what the server, a strategy file or the
// user wrote, and rich text would draw mark-up in such a text or fetch the
// pictures it names.
#pragma once

#include <QString>

class QLabel;
class QPixmap;
class QWidget;

namespace shell {

QLabel* TextLabel(QWidget* parent, const QString& text = QString());
// A label that shows a picture and never text.
QLabel* PictureLabel(QWidget* parent, const QPixmap& picture);

}  // namespace shell
