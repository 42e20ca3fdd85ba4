// The signal window, offscreen: what its labels show of the texts it is given.
#include "shell/popups/indicator_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTextDocument>

#include "tests/support/widget_app.h"

namespace {

// QLabel's own rule for taking its text as rich text.
bool ReadsAsRichText(const QLabel* label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The code and name come from the server's code list: markup in them is
// shown as it stands.
TEST(SignalWindow, ShowsTheServersTextsAsPlainText) {
    testsupport::EnsureWidgetApplication();
    CIndicatorDlg window(nullptr);
    window.SetSignal("<i>000001</i>", "<b>平安</b>银行", 1, 10.5f, 1.25f, "<u>买入</u>");
    window.show();
    for (const char* name : {"IDC_1040", "IDC_1039", "IDC_1043", "IDC_1042", "IDC_1041"}) {
        SCOPED_TRACE(name);
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(ReadsAsRichText(label));
    }
    EXPECT_EQ(window.findChild<QLabel*>("IDC_1039")->text().toStdString(), "<b>平安</b>银行");
    EXPECT_EQ(window.findChild<QLabel*>("IDC_1040")->text().toStdString(), "<i>000001</i>");
}

}  // namespace
