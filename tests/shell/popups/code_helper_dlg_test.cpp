/*
 * Drives the code-helper popup through keys and mouse clicks, offscreen. The fixture builds an
 * 800×600 owner window and a view inside it. It parents the dialog to that view, with a recording
 * host, and fills it with three stocks. Each test opens the dialog with a typed character and then
 * reads the filtered list, the selection and the host's picks. Those picks are the only output of
 * Enter or a double-click.
 */
#include "shell/popups/code_helper_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "shell/popups/code_helper_list_model.h"
#include "shell/popups/code_helper_model.h"
#include "tests/support/widget_app.h"

namespace {

// Records each pick as one string, so a test can compare the whole history in a single
// expectation.
class RecordingHost : public CodeHelperHost {
public:
    void PickStock(const std::string& code, const std::string& market) override {
        picks.push_back("stock " + market + " " + code);
    }
    void PickIndicator(const std::string& name) override { picks.push_back("indicator " + name); }
    std::vector<std::string> picks;
};

class CodeHelperDlgTest : public ::testing::Test {
protected:
    // The stock 300123 has pinyin "ygkj3", so typing 3 matches it by code and again by pinyin.
    void SetUp() override {
        testsupport::EnsureWidgetApplication();
        owner_ = std::make_unique<QWidget>();
        owner_->setGeometry(100, 100, 800, 600);
        view_ = new QWidget(owner_.get());
        view_->setGeometry(0, 0, 800, 560);
        owner_->show();
        dialog_ = new CCodeHelperDlg(view_, &host_);
        dialog_->FillCodeList({{"SZ", "000001", "平安银行", "payh", 1},
                               {"SS", "600036", "招商银行", "zsyh", 1},
                               {"SZ", "300123", "亚光科技", "ygkj3", 1}});
    }

    // SetInitialChar must come before show, which applies the filter. The wait keeps later key
    // clicks from reaching a hidden widget.
    void Open(char c) {
        dialog_->SetInitialChar(c);
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->isVisible(); }));
    }
    // The edit and the list are found by object name, so renaming either breaks every test.
    QLineEdit* Edit() { return dialog_->findChild<QLineEdit*>("IDC_1001"); }
    QTableView* List() { return dialog_->findChild<QTableView*>("IDC_1000"); }
    // The rows as "code name", and the selected row.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        auto* model = List()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            rows.push_back(
                (model->index(r, 0).data().toString() + " " + model->index(r, 1).data().toString()).toStdString());
        return rows;
    }
    // Returns -1 when nothing is selected.
    int Selected() {
        const auto rows = List()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    std::unique_ptr<QWidget> owner_;  // the frame
    QWidget* view_ = nullptr;
    CCodeHelperDlg* dialog_ = nullptr;
    RecordingHost host_;
};

// Only 600036 contains a 6. Enter picks it with its market, then hides the dialog.
TEST_F(CodeHelperDlgTest, OpensWithTheTypedCharacterAndEnterShowsTheStock) {
    Open('6');
    EXPECT_EQ(Edit()->text().toStdString(), "6");
    EXPECT_EQ(Edit()->cursorPosition(), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"600036 招商银行"}));
    EXPECT_EQ(Selected(), 0);
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(host_.picks, std::vector<std::string>{"stock SS 600036"});
    EXPECT_FALSE(dialog_->isVisible());
}

// The typed h arrives as H. "YH" is found in the pinyin of both banks.
TEST_F(CodeHelperDlgTest, LettersAreCapitalsAndFindPinyinIndicatorsFirst) {
    Open('Y');
    QTest::keyClick(Edit(), Qt::Key_H, Qt::NoModifier);
    EXPECT_EQ(Edit()->text().toStdString(), "YH");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"000001 平安银行", "600036 招商银行"}));
    Edit()->clear();
    // The seven indicator entries come first, before the three stocks.
    EXPECT_EQ(Rows().size(), 7u + 3u);
    EXPECT_EQ(Rows().front(), "KDJ KDJ指标");
}

// Up from row 0 wraps to the last row, 1. Down wraps back to 0. A final Up leaves MA selected for
// Enter.
TEST_F(CodeHelperDlgTest, UpAndDownWrapAndEnterSelectsTheIndicator) {
    Open('M');
    EXPECT_EQ(Rows(), (std::vector<std::string>{"MACD MACD指标", "MA 移动均线"}));
    QTest::keyClick(Edit(), Qt::Key_Up);
    EXPECT_EQ(Selected(), 1);
    QTest::keyClick(Edit(), Qt::Key_Down);
    EXPECT_EQ(Selected(), 0);
    QTest::keyClick(Edit(), Qt::Key_Up);
    QTest::keyClick(Edit(), Qt::Key_Enter);
    EXPECT_EQ(host_.picks, std::vector<std::string>{"indicator MA"});
}

// Opening with an unchanged text must still refilter and reset the selection to row 0. Otherwise
// Enter would pick row 1, left selected before Escape.
TEST_F(CodeHelperDlgTest, OpeningAgainWithTheSameCharacterFiltersAgain) {
    Open('Y');
    QTest::keyClick(Edit(), Qt::Key_Down);
    EXPECT_EQ(Selected(), 1);
    QTest::keyClick(Edit(), Qt::Key_Escape);
    Open('Y');  // the edit already holds "Y"
    EXPECT_EQ(Rows(), (std::vector<std::string>{"000001 平安银行", "600036 招商银行", "300123 亚光科技"}));
    EXPECT_EQ(Selected(), 0);
    QTest::keyClick(Edit(), Qt::Key_Return);  // the first row, not the one left selected
    EXPECT_EQ(host_.picks, std::vector<std::string>{"stock SZ 000001"});
}

// The first click selects row 1, the first 300123 row. A double-click picks without hiding, unlike
// Enter.
TEST_F(CodeHelperDlgTest, DoubleClickPicksAndStaysOpen) {
    Open('3');
    EXPECT_EQ(Rows(), (std::vector<std::string>{"600036 招商银行", "300123 亚光科技", "300123 亚光科技"}));
    QTableView* list = List();
    const QPoint row1 = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row1);
    EXPECT_EQ(host_.picks, std::vector<std::string>{"stock SZ 300123"});
    EXPECT_TRUE(dialog_->isVisible());
}

// With an empty list, Enter hides the dialog and calls the host with nothing.
TEST_F(CodeHelperDlgTest, NoMatchEnterOnlyHides) {
    Open('Q');
    EXPECT_TRUE(Rows().empty());
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_TRUE(host_.picks.empty());
    EXPECT_FALSE(dialog_->isVisible());
}

// Losing activation to another window hides the dialog just as Escape does.
TEST_F(CodeHelperDlgTest, EscapeAndDeactivationHide) {
    Open('6');
    QTest::keyClick(Edit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_TRUE(host_.picks.empty());

    Open('6');
    QApplication::setActiveWindow(dialog_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog_->isActiveWindow(); }));
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog_->isVisible(); }));
}

// The frame's bottom-right corner, borders included, must meet the owner's geometry corner.
TEST_F(CodeHelperDlgTest, OpensInTheOwnersBottomRightCorner) {
    Open('6');
    EXPECT_EQ(dialog_->frameGeometry().bottomRight(), owner_->geometry().bottomRight());
    EXPECT_EQ(dialog_->objectName(), "IDD_144");
    EXPECT_EQ(dialog_->windowTitle().toStdString(), "代码精灵");
}

// The Fatal tester aborts on any inconsistent model signal while the filter empties the list with
// "zz" and refills it. Row 7 is then the first stock, whose column 2 is its market, SZ.
TEST_F(CodeHelperDlgTest, ListModelPassesTheModelTester) {
    auto* model = qobject_cast<popups::CodeHelperListModel*>(List()->model());
    ASSERT_NE(model, nullptr);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Open('0');
    Edit()->setText("zz");
    Edit()->clear();
    EXPECT_EQ(model->index(7, 2).data().toString().toStdString(), "SZ");
}

// An empty filter lists all ten entries, more than fit. The wait for the scroll bar makes sure
// layout has finished before the grab.
TEST_F(CodeHelperDlgTest, Screenshot) {
    Open('6');
    Edit()->setText("");
    // Ten rows do not fit: the list scrolls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->verticalScrollBar()->isVisible(); }));
    const QImage shot = dialog_->grab().toImage();
    ASSERT_TRUE(shot.save(TW_ARTEFACT_DIR "/code_helper.png"));
    // Enlarged, to see the pixels.
    ASSERT_TRUE(shot.scaled(shot.size() * 3).save(TW_ARTEFACT_DIR "/code_helper_x3.png"));
}

}  // namespace
