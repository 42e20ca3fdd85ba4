/*
 * Shows the shared strategy context's search depth and its buy and sell charges as editors in a
 * two-column tree that serves as a property grid, with the charges in percent. OK checks the
 * depth, then writes the three values into the context, stores the run parameters in the database,
 * reloads the settings and closes the dialog.
 */
#include "shell/wizard/property_dlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/wizard/run_parameter_store.h"
#include "platform/user_message.h"
#include "shell/common/dialog_units.h"
#include "shell/wizard/charge_edit.h"
#include "shell/wizard/page_controls.h"

namespace {

// Puts the name in column 0 and the editor in column 1 of a new row under the section. The editor
// also takes the row's label as its object name.
QTreeWidgetItem* AddItem(QTreeWidget* grid, QTreeWidgetItem* section, const QString& name, QWidget* editor) {
    auto* item = new QTreeWidgetItem(section, QStringList{name});
    editor->setObjectName(name);
    grid->setItemWidget(item, 1, editor);
    return item;
}

}  // namespace

CPropertyDlg::CPropertyDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("IDD_166"));
    setWindowTitle(QStringLiteral("参数设置"));
    setFont(shell::DialogFont());
    setFixedSize(shell::DluX(143), shell::DluY(161));

    grid_ = new QTreeWidget(this);
    grid_->setObjectName(ResourceName(1006));
    grid_->setGeometry(shell::DluRect(7, 7, 129, 127));
    grid_->setFrameShadow(QFrame::Sunken);
    grid_->setColumnCount(2);
    grid_->setHeaderHidden(true);
    grid_->setRootIsDecorated(false);
    grid_->setIndentation(8);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column 0 is sized to the depth label's text plus 24 pixels, so the editors start to its
    // right.
    grid_->setColumnWidth(0, grid_->fontMetrics().horizontalAdvance(QStringLiteral("策略搜索深度[>10]")) + 24);

    const StrategyContext& context = g_DataCenter.Context();
    auto* section = new QTreeWidgetItem(grid_, QStringList{QStringLiteral("运行参数")});
    QFont bold = font();
    bold.setBold(true);
    section->setFont(0, bold);
    // The section row spans both columns, so its heading is not cut at the label column.
    section->setFirstColumnSpanned(true);

    depth_ = new QSpinBox(grid_);
    // The spin box accepts almost any integer and does not clamp. An unwanted depth reaches OnOK's
    // check and gets its refusal message.
    depth_->setRange(-999999, 999999);
    depth_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    depth_->setFrame(false);
    depth_->setValue(context.evolutionSteps);
    AddItem(grid_, section, QStringLiteral("策略搜索深度[>10]"), depth_);
    buy_ = new ChargeEdit(grid_);
    // The context holds charges as fractions and the editor shows percent: 0.0015 is shown as
    // 0.15.
    buy_->SetValue(context.buyCharge * 100.0);
    AddItem(grid_, section, QStringLiteral("买入交易费率[%]"), buy_);
    sell_ = new ChargeEdit(grid_);
    sell_->SetValue(context.sellCharge * 100.0);
    AddItem(grid_, section, QStringLiteral("卖出交易费率[%]"), sell_);
    section->setExpanded(true);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setGeometry(shell::DluRect(86, 139, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CPropertyDlg::OnOK);
}

void CPropertyDlg::OnOK() {
    // Finish an edit still open in the depth item; the charge items do that
    // themselves when asked for their values.
    depth_->interpretText();
    // The depth editor's value is read only after interpretText, so text still being typed counts.
    const wizard::RunParameterInput input{depth_->value(), buy_->Value(), sell_->Value()};
    // A refused depth shows the message and returns before anything is written, so the context and
    // the dialog stay as they were.
    if (!wizard::IsSearchDepthAccepted(input.searchDepth)) {
        platform::ShowMessage(wizard::kSearchDepthRefusal);
        return;
    }
    StrategyContext& context = g_DataCenter.Context();
    // The context takes the new values first, and the store then writes from the context.
    wizard::ApplyRunParameters(context, input);
    // A failed write is not reported: the context holds the new values and
    // the settings what the table holds after the reload.
    wizard::StoreRunParameters(g_Database, context);
    data::LoadSettings();
    // The dialog closes only after the store and the reload.
    accept();
}
