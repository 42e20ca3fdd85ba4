// The About box: the animated picture, the product name and the notice.
#pragma once

#include <QDialog>

class RipplePicture;

class CAboutDlg : public QDialog {
public:
    CAboutDlg();

    RipplePicture* Picture() const { return picture_; }

private:
    RipplePicture* picture_ = nullptr;
};
