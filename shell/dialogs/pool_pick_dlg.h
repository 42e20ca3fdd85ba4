// The stock-pool dialog (248): downloads one pool on a worker, lists it, and
// adds the ticked stocks to the favourites on a second worker. The block is
// shared with the workers, so closing the dialog while one runs leaves it
// what it writes into; the dialog never waits for a worker.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "platform/report_channel.h"

class QLabel;
class QPushButton;
class QTableWidget;
namespace pools {
struct PoolDownload;
}
namespace shell {
class QtReportTarget;
}

class CPoolPickDlg : public QDialog {
public:
    explicit CPoolPickDlg(QWidget* parent = nullptr);
    ~CPoolPickDlg() override;

    // Before the dialog is shown: kind, title and request URL.
    void SetPoolKind(const char* kind);
    bool Added() const { return added_; }

    void OnInitDialog();
    void OnPoolLoaded(platform::WParam parsed);
    void OnSetFavourites();
    void OnPoolAdded(platform::WParam inserted);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* list_ = nullptr;  // 1051
    QLabel* status_ = nullptr;      // 1059
    QPushButton* ok_ = nullptr;     // IDOK
    std::string kind_;
    std::string title_;
    std::string url_;
    bool added_ = false;
    bool initialised_ = false;
    std::shared_ptr<pools::PoolDownload> block_;
    std::shared_ptr<shell::QtReportTarget> target_;
};
