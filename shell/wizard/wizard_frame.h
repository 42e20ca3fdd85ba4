// A wizard frame of our own: a dialog with a page placeholder and the four
// buttons Back, Next, Cancel and Finish, over an ordered list of pages.
// A page's controls are built the first time it is shown and kept until the
// wizard closes. Next and Back ask the current page, leaving it calls its
// kill-active hook, showing one its set-active hook; Finish asks the current
// page's kill-active hook and then every created page's finish hook; Cancel,
// Escape and the close box ask every created page's query-cancel hook.
#pragma once

#include <QDialog>
#include <QWidget>
#include <vector>

class QPushButton;
class QFrame;
class CNewWizDialog;

// Object names of the frame's controls.
inline constexpr int kWizardPlaceholderId = 1013;
inline constexpr int kWizardBackId = 12323;
inline constexpr int kWizardNextId = 12324;
inline constexpr int kWizardCancelId = 2;
inline constexpr int kWizardFinishId = 12325;

class CNewWizPage : public QWidget {
    Q_OBJECT
public:
    explicit CNewWizPage(int resourceId);
    int ResourceId() const { return resourceId_; }
    CNewWizDialog* Wizard() const { return wizard_; }
    bool IsCreated() const { return created_; }

    // Builds the controls and initialises the page; runs once, when the page
    // is first shown.
    virtual bool OnInitDialog() { return true; }
    virtual void OnSetActive() {}
    virtual bool OnKillActive() { return true; }
    // -1 keeps the current page, 0 moves to the neighbouring one.
    virtual int OnWizardBack() { return 0; }
    virtual int OnWizardNext() { return 0; }
    virtual bool OnWizardFinish() { return true; }
    virtual bool OnQueryCancel() { return true; }

    // The wizard's title font: bold, 16 pixels high.
    static QFont TitleFont();

private:
    friend class CNewWizDialog;
    int resourceId_;
    CNewWizDialog* wizard_ = nullptr;
    bool created_ = false;
};

class CNewWizDialog : public QDialog {
    Q_OBJECT
public:
    CNewWizDialog(int resourceId, QWidget* parent);
    ~CNewWizDialog() override;

    // Pages in order; the wizard owns them.
    void AddPage(CNewWizPage* page);
    // The control whose position every page takes.
    void SetPlaceholder(QFrame* placeholder) { placeholder_ = placeholder; }
    // Shows the first page; the derived frame calls it from its initialisation.
    void ShowFirstPage();

    int CurrentIndex() const { return current_; }
    CNewWizPage* CurrentPage() const;
    CNewWizPage* Page(int index) const { return pages_.at(index); }
    int PageCount() const { return static_cast<int>(pages_.size()); }

    void reject() override;  // Cancel, Escape and the close box

protected:
    QPushButton* MakeButton(int id, const QString& text, const QRect& geometry);

private:
    void OnBack();
    void OnNext();
    void OnFinish();
    void Move(int step);
    bool ActivatePage(int index);
    void UpdateButtons();

    std::vector<CNewWizPage*> pages_;
    QFrame* placeholder_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* finish_ = nullptr;
    int current_ = -1;
};
