// The export, import, pool and clean windows: what a user's presses show
// and store, the close guards, and a screenshot of each kept as an artefact.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/settings.h"
#include "exchange/fetch/helper_library.h"
#include "exchange/fetch/program_directory.h"
#include "exchange/sync/exchange_state.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/machine_id.h"
#include "platform/user_message.h"
#include "shell/dialogs/data_clean_dlg.h"
#include "shell/dialogs/op_export_dlg.h"
#include "shell/dialogs/op_import_dlg.h"
#include "shell/dialogs/pool_pick_dlg.h"
#include "tests/support/fake_data_fixture.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"
#include "tools/loopback_server/data_server.h"

namespace {

const std::string kGenes =
    "\r\n操盘密码\r\n◎abcAdeBfgChijAklBmnCopq◎\r\n◎rstuAaBbCcAdBeCfAgBhCiA◎\r\n"
    "◎jBkClAmBnCoApBqCrAsBtCu◎";

// The argument count and array are static because QApplication keeps references to them for its
// whole life; the instance is never deleted, so later calls from other tests find it and create
// nothing.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "file_dialogs_test";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

template <class T>
T* Find(QWidget& dialog, const char* name) {
    // A missing child is reported with a non-fatal EXPECT naming the object, and null is still
    // returned; the helpers below use the result directly.
    T* child = dialog.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The list as text, one row a line: the box ("x" ticked, "-" not) and the columns.
std::vector<std::string> ListRows(QWidget& dialog) {
    // Each of the four check-list dialogs here names its table IDC_1051.
    auto* list = Find<QTableWidget>(dialog, "IDC_1051");
    std::vector<std::string> rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        // The mark comes from column 0's check state, then every column's text follows, column 0
        // included: an unticked row with 600000, its name, 20231229 and SS gives "- 600000 浦发银行
        // 20231229 SS".
        std::string line = list->item(r, 0)->checkState() == Qt::Checked ? "x" : "-";
        for (int c = 0; c < list->columnCount(); ++c) line += " " + list->item(r, c)->text().toStdString();
        rows.push_back(line);
    }
    return rows;
}

void Tick(QWidget& dialog, int row) {
    // Only ever ticks; rows are cleared through the dialog's own tick-none button.
    Find<QTableWidget>(dialog, "IDC_1051")->item(row, 0)->setCheckState(Qt::Checked);
}

// A real mouse click through QTest, so the button's clicked signal fires as it would for a user.
void Press(QWidget& dialog, const char* name) { QTest::mouseClick(Find<QPushButton>(dialog, name), Qt::LeftButton); }

std::string TopLogLine(QWidget& dialog) {
    // section('\n', 0, 0) keeps the text before the first newline; the tests read the newest
    // message there, and an empty log gives an empty string.
    return Find<QPlainTextEdit>(dialog, "IDC_1052")->toPlainText().section('\n', 0, 0).toStdString();
}

// Runs the event loop until the condition holds (reports arrive through
// it); false after the time-out.
bool EventuallyTrue(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20000); }

void Screenshot(QWidget& dialog, const char* name) {
    // TW_ARTEFACT_DIR comes from the build; grab() renders the shown widget, and save() picks the
    // PNG format from the suffix and returns false if the file cannot be written.
    const std::string path = std::string(TW_ARTEFACT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(path)));
}

class FileDialogsTest : public ::testing::Test {
protected:
    // The order matters: the application exists before any widget, any database a previous test
    // left open is closed before the fixture database opens, and the program directory is
    // overridden before the helper library is loaded.
    void SetUp() override {
        EnsureApplication();
        g_Database.Close();
        // The recording service takes the place of message boxes: tests read the texts it was
        // asked to show and script its answers to questions.
        platform::InstallUserMessageService(&messages);
        // A fixed client identifier for the test; TearDown clears the override with nullopt.
        platform::SetClientIdentifierOverride(123456u);
        data::ReadVersionInfo();
        ASSERT_TRUE(testsupport::OpenFixtureDatabase());
        fetch::SetProgramDirectoryOverride(std::filesystem::path(QUESSA_DIR));
        ASSERT_TRUE(fetch::LoadHelperLibrary());
        // HOST points at the loopback server, so the pool dialogs fetch from its fixture or
        // scripted answers.
        g_Settings.Replace({{"HOST", server.Host()}});
        // Three stocks; the names the dialog lists show come from here, matched by market and
        // code.
        testsupport::AddStockCodes("SS 600000 浦发银行 PFYH 1\nSZ 000001 平安银行 PAYH 1\nSZ 000002 万科A WKA 1");
    }
    void TearDown() override {
        // Every worker a test started has ended before the next test.
        ASSERT_TRUE(EventuallyTrue([&] { return exchange::Workers().RunningCount() == std::size_t{0}; }));
        fetch::FreeHelperLibrary();
        fetch::SetProgramDirectoryOverride(std::nullopt);
        g_Settings.Clear();
        g_Database.Close();
        // Reset because the clean test sets this global and the next test must not inherit it.
        g_CleanToDate = 0;
        platform::SetClientIdentifierOverride(std::nullopt);
        platform::InstallUserMessageService(nullptr);
    }

    static void StoreStrategy(const char* market, const char* code, int dend) {
        // Only market, code and DEND vary; DEND is the date the export and import lists show. An
        // ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(g_Database.Run(
            "INSERT INTO SECRET (MARKET, CODE, VRSN, NUMS, LENG, CRPT, DBGN, DEND) VALUES (?, ?, 1106, 3, 23, ?, "
            "20200102, ?)",
            {std::string(market), std::string(code), "训练报告\r\n\r\n\r\n" + kGenes, std::int64_t{dend}}));
    }

    testsupport::TempDir dir;
    // Declared after dir because it uses dir.path(); members are destroyed in reverse order, so
    // the server stops and the working directory is restored before the temporary directory goes.
    testsupport::ScopedWorkingDir cwd{dir.path()};
    platform::RecordingMessageService messages;
    loopback::DataServer server{testsupport::DefaultFakeDataFixture(), std::chrono::seconds(60)};
};

TEST_F(FileDialogsTest, ExportWritesTheTickedStrategiesAndImportStoresThem) {
    StoreStrategy("SS", "600000", 20231229);
    StoreStrategy("SZ", "000001", 20231228);
    COpExportDlg exporter;
    exporter.show();
    EXPECT_EQ(exporter.objectName(), "IDD_246");
    // Rows start unticked, in insertion order.
    EXPECT_EQ(ListRows(exporter),
              (std::vector<std::string>{"- 600000 浦发银行 20231229 SS", "- 000001 平安银行 20231228 SZ"}));
    Press(exporter, "IDOK");
    // With nothing ticked, OK only logs a message; nothing is written.
    EXPECT_EQ(TopLogLine(exporter), "请先选择需要导出操盘策略的股票。");
    Tick(exporter, 1);
    Press(exporter, "IDOK");
    EXPECT_EQ(TopLogLine(exporter), "无法创建文件，请先设置正确的文件路径。");
    // UsePath adds ".opx" when it is missing: "plan" becomes plan.opx, as the path box shows.
    exporter.UsePath((dir / "plan").string());
    EXPECT_EQ(Find<QLineEdit>(exporter, "IDC_1056")->text().toStdString(), (dir / "plan.opx").string());
    Press(exporter, "IDOK");
    EXPECT_EQ(TopLogLine(exporter), "成功完成导出操盘策略到文件。");
    Screenshot(exporter, "op_export_dlg");

    // Emptied so that only the import can bring the strategy back.
    ASSERT_TRUE(g_Database.Exec("DELETE FROM SECRET"));
    COpImportDlg importer;
    importer.show();
    importer.UsePath((dir / "plan.opx").string());
    // Only row 1, SZ 000001, was ticked, so the file holds just that strategy.
    EXPECT_EQ(ListRows(importer), (std::vector<std::string>{"- 000001 平安银行 20231228 SZ"}));
    importer.UsePath((dir / "missing").string());
    EXPECT_EQ(TopLogLine(importer), "不是操盘策略导出文件，打开文件失败。");
    EXPECT_EQ(ListRows(importer).size(), 1u);  // the earlier list stays
    // A huge file is refused by its size, unread (this one is sparse).
    dir.WriteFile("huge.opx", "");
    // 1 << 40 bytes is 1 TiB, but resize_file makes a sparse file, so the size check is reached
    // without the disk filling.
    std::filesystem::resize_file(dir / "huge.opx", std::uintmax_t{1} << 40);
    importer.UsePath((dir / "huge.opx").string());
    EXPECT_EQ(TopLogLine(importer), "文件大小超过64MB，不是操盘策略导出文件，打开文件失败。");
    EXPECT_EQ(ListRows(importer).size(), 1u);
    Press(importer, "IDOK");
    EXPECT_EQ(TopLogLine(importer), "请先选择需要导入操盘策略的股票。");

    Tick(importer, 0);
    Press(importer, "IDOK");
    // The worker now waits for its first report to be handled: the import runs.
    ASSERT_TRUE(importer.Running());
    EXPECT_FALSE(Find<QPushButton>(importer, "IDOK")->isEnabled());
    // Escape while the worker runs is refused: the dialog stays open and the message service is
    // asked to show a warning instead.
    QTest::keyClick(&importer, Qt::Key_Escape);
    EXPECT_TRUE(importer.isVisible());
    EXPECT_EQ(messages.ShownTexts(),
              (std::vector<std::string>{"正在执行操盘策略导入操作，请在导入操作结束后再关闭窗口。"}));
    ASSERT_TRUE(EventuallyTrue([&] { return !importer.Running(); }));
    EXPECT_TRUE(importer.Imported());
    EXPECT_EQ(TopLogLine(importer), "成功从文件中导入操盘策略。");
    EXPECT_EQ(testsupport::QueryLines(g_Database, "SELECT MARKET, CODE, length(GENE) FROM SECRET"),
              (std::vector<std::string>{"SZ|000001|138"}));
    Screenshot(importer, "op_import_dlg");
    QTest::keyClick(&importer, Qt::Key_Escape);
    EXPECT_FALSE(importer.isVisible());
}

// Answers the save dialogs the export opens, one after another, as a user
// would: the next name typed over what the dialog offers, then Enter; the
// dialog is cancelled once no name is left. It counts the dialogs, and notes
// any box a file dialog raised of its own (that box is refused and the file
// dialog cancelled).
class SaveDialogAnswers : public QObject {
public:
    explicit SaveDialogAnswers(std::vector<QString> names) : names_(std::move(names)) {
        // The filter is application-wide, so every file dialog shown while this object lives is
        // answered; the destructor removes it so later tests are untouched.
        QApplication::instance()->installEventFilter(this);
    }
    ~SaveDialogAnswers() override { QApplication::instance()->removeEventFilter(this); }

    int opened = 0;
    bool ownBox = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* files = qobject_cast<QFileDialog*>(watched);
        // The turn is taken before the increment, so the first dialog gets names_[0]. The answer
        // is queued with zero delay so it runs once the dialog's own modal loop is spinning, and
        // with files as context it is dropped if the dialog is destroyed first.
        if (files != nullptr && event->type() == QEvent::Show) {
            const std::size_t turn = static_cast<std::size_t>(opened++);
            QTimer::singleShot(0, files, [this, files, turn] { Answer(files, turn); });
        }
        // False lets the Show event go on to the dialog.
        return false;
    }

private:
    void Answer(QFileDialog* files, std::size_t turn) {
        if (turn >= names_.size()) {
            // No name left for this turn: the dialog is cancelled, as a user pressing Cancel
            // would.
            files->reject();
            return;
        }
        auto* edit = files->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        // Waits for activation so the key clicks below reach the dialog's line edit.
        EXPECT_TRUE(QTest::qWaitForWindowActive(files));
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, names_[turn]);
        // Queued before Return is pressed, so if Return makes the file dialog open a box of its
        // own, this runs inside that box's modal loop and refuses it; when no box opens it finds
        // none and does nothing.
        QTimer::singleShot(0, files, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ownBox = true;
                box->reject();
            }
        });
        QTest::keyClick(edit, Qt::Key_Return);
        // If Return did not accept the name, the dialog is cancelled so that Press in the test can
        // return.
        if (files->isVisible()) files->reject();
    }

    std::vector<QString> names_;
};

// The name typed may gain ".opx"; the question about replacing a file is
// asked about the file the export then writes. "No" goes back to the file
// dialog for another name; cancelling it keeps no path.
TEST_F(FileDialogsTest, TheExportAsksBeforeReplacingTheFileItWrites) {
    using platform::MessageAnswer;
    StoreStrategy("SZ", "000001", 20231228);
    dir.WriteFile("plan.opx", "earlier file");
    dir.WriteFile("plan.txt", "other file");
    const std::string planOpx = (dir / "plan.opx").string();
    const std::string question = planOpx + " 已存在。\n要替换它吗？";
    struct Case {
        std::vector<const char*> typed;  // one name a file dialog; then it is cancelled
        std::vector<MessageAnswer> answers;
        std::vector<std::string> asked;
        int fileDialogs;
        std::string path;  // shown and written afterwards; empty: none chosen
    };
    const Case cases[] = {
        // typed                answers              asked       dialogs  path
        {{"plan"}, {MessageAnswer::No}, {question}, 2, ""},
        {{"plan.opx"}, {MessageAnswer::No}, {question}, 2, ""},
        {{"plan", "fresh"}, {MessageAnswer::No}, {question}, 2, (dir / "fresh.opx").string()},
        {{"plan.txt"}, {}, {}, 1, (dir / "plan.txt.opx").string()},
        {{"plan"}, {MessageAnswer::Yes}, {question}, 1, planOpx},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed.front()) + " of " + std::to_string(c.typed.size()));
        COpExportDlg exporter;
        exporter.show();
        Tick(exporter, 0);
        messages.Clear();
        messages.Script(c.answers);
        std::vector<QString> names;
        for (const char* name : c.typed) names.push_back(QString::fromStdString((dir / name).string()));
        {
            SaveDialogAnswers answers(names);
            Press(exporter, "IDC_1057");
            // Any question must come through the exporter's message service, never from the file
            // dialog itself.
            EXPECT_FALSE(answers.ownBox);
            EXPECT_EQ(answers.opened, c.fileDialogs);
        }
        EXPECT_EQ(messages.ShownTexts(), c.asked);
        EXPECT_EQ(Find<QLineEdit>(exporter, "IDC_1056")->text().toStdString(), c.path);
        Press(exporter, "IDOK");
        if (c.path.empty()) {
            EXPECT_EQ(TopLogLine(exporter), "无法创建文件，请先设置正确的文件路径。");
            // A refused or cancelled choice leaves the existing plan.opx untouched.
            EXPECT_EQ(dir.ReadFile("plan.opx"), "earlier file");
        } else {
            EXPECT_EQ(TopLogLine(exporter), "成功完成导出操盘策略到文件。");
            // The written file is checked only by its closing tag.
            EXPECT_TRUE(dir.ReadFile(std::filesystem::path(c.path).filename().string()).ends_with("</root>"));
        }
    }
    // Typing plan.txt wrote plan.txt.opx beside it and left this file as it was.
    EXPECT_EQ(dir.ReadFile("plan.txt"), "other file");
}

TEST_F(FileDialogsTest, PoolDialogListsThePoolAndAddsTheTickedStocks) {
    auto fixture = testsupport::DefaultFakeDataFixture();
    // A third entry added to the vpool fixture, so the dialog waits for three rows.
    fixture.pools["vpool"].entries.push_back(
        {"3", "20100106", "000002", "万科A", "1100000", "8.8", "1.2", "0.15", "SZ"});
    server.SetFixture(fixture);
    ASSERT_TRUE(g_Database.Exec("INSERT INTO SECRET (MARKET, CODE, VRSN) VALUES ('SZ', '000001', 1106)"));
    CPoolPickDlg dialog;
    dialog.SetPoolKind("vpool");
    dialog.show();
    // Rows arrive asynchronously from the server, hence the wait.
    ASSERT_TRUE(EventuallyTrue([&] { return Find<QTableWidget>(dialog, "IDC_1051")->rowCount() == 3; }));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "价值模型股票池");
    EXPECT_EQ(ListRows(dialog)[0], "- 600000 浦发银行 20100104 1 1000000 12.5 2.1 0.35 SS");
    auto* status = Find<QLabel>(dialog, "IDC_1059");
    EXPECT_EQ(status->text().toStdString(), "成功地从服务器获取到量化选股模型票池数据");

    Press(dialog, "IDOK");
    EXPECT_EQ(status->text().toStdString(), "请先选择需要添加为自选股的股票");
    // IDC_1053 ticks every row.
    Press(dialog, "IDC_1053");
    Press(dialog, "IDOK");
    ASSERT_TRUE(EventuallyTrue([&] { return status->text().toStdString() == std::string("共导入2支股票到自选股"); }));
    EXPECT_TRUE(dialog.Added());
    // OK is enabled again once the add has finished.
    EXPECT_TRUE(Find<QPushButton>(dialog, "IDOK")->isEnabled());
    Screenshot(dialog, "pool_pick_dlg");
}

// The four check-list dialogs share the buttons under their list: tick
// all, tick none and the default button.
TEST_F(FileDialogsTest, CheckListButtonsTickEveryRowOrNone) {
    StoreStrategy("SS", "600000", 20231229);
    StoreStrategy("SZ", "000001", 20231228);
    testsupport::AddDailyBars("SS", "600000", "20240102 10 10 10 10 1\n");
    testsupport::AddDailyBars("SZ", "000001", "20240102 20 20 20 20 1\n");
    // Each dialog is given exactly two rows: two stored strategies for the export, the exported
    // file for the import, two stocks with daily bars for the clean, and the default vpool fixture
    // for the pool.
    std::filesystem::path file = dir / "plan.opx";
    COpExportDlg exporter;
    exporter.show();
    exporter.UsePath(file.string());
    Press(exporter, "IDC_1053");
    Press(exporter, "IDOK");
    ASSERT_EQ(TopLogLine(exporter), "成功完成导出操盘策略到文件。");
    COpImportDlg importer;
    importer.show();
    importer.UsePath(file.string());
    CDataCleanDlg cleaner;
    cleaner.show();
    CPoolPickDlg pool;
    pool.SetPoolKind("vpool");
    pool.show();
    ASSERT_TRUE(EventuallyTrue([&] { return Find<QTableWidget>(pool, "IDC_1051")->rowCount() == 2; }));

    for (QDialog* dialog : std::initializer_list<QDialog*>{&exporter, &importer, &cleaner, &pool}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        auto ticks = [&] {
            std::string boxes;
            for (const auto& row : ListRows(*dialog)) boxes += row.substr(0, 1);
            return boxes;
        };
        ASSERT_EQ(ListRows(*dialog).size(), 2u);
        // One row is ticked first, so the tick-none press has something to clear.
        Tick(*dialog, 1);
        Press(*dialog, "IDC_1027");
        EXPECT_EQ(ticks(), "--");
        Press(*dialog, "IDC_1053");
        EXPECT_EQ(ticks(), "xx");
        Press(*dialog, "IDC_1027");
        EXPECT_EQ(ticks(), "--");
        // Enter in the dialog goes to OK; neither tick button may take the default when it gains
        // focus.
        EXPECT_TRUE(Find<QPushButton>(*dialog, "IDOK")->isDefault());
        EXPECT_FALSE(Find<QPushButton>(*dialog, "IDC_1053")->autoDefault());
        EXPECT_FALSE(Find<QPushButton>(*dialog, "IDC_1027")->autoDefault());
    }
}

TEST_F(FileDialogsTest, PoolDialogWithoutAnswerOrCaption) {
    loopback::ScriptedAnswer noCaption;
    // A pool answer without a caption: the title still comes from the pool kind.
    noCaption.rawBody = "<pools><pool><code>600000</code></pool></pools>";
    server.Script("pool.php", noCaption);
    CPoolPickDlg titled;
    titled.SetPoolKind("gpick");
    titled.show();
    ASSERT_TRUE(EventuallyTrue([&] { return Find<QTableWidget>(titled, "IDC_1051")->rowCount() == 1; }));
    EXPECT_EQ(titled.windowTitle().toStdString(), "成长模型精选股票池");

    loopback::ScriptedAnswer empty;
    // An empty body must end in the failure status with no rows.
    empty.rawBody = "";
    server.Script("pool.php", empty);
    CPoolPickDlg failing;
    failing.SetPoolKind("vpool");
    failing.show();
    auto* status = Find<QLabel>(failing, "IDC_1059");
    ASSERT_TRUE(
        EventuallyTrue([&] { return status->text().toStdString() != "正在从服务器获取量化选股模型票池数据..."; }));
    EXPECT_EQ(status->text().toStdString(), "无法从服务器获取量化选股模型票池数据，请稍后再试。");
    EXPECT_EQ(Find<QTableWidget>(failing, "IDC_1051")->rowCount(), 0);
}

TEST_F(FileDialogsTest, ClosingThePoolDialogDuringASlowDownload) {
    std::promise<void> requested;
    std::promise<void> closed;
    std::shared_future<void> closedFuture = closed.get_future().share();
    // The handler blocks until the dialog has been destroyed, or for at most 20 seconds, keeping
    // the download in flight while the dialog closes.
    server.http().SetHandler("/pool.php", [&requested, closedFuture](const loopback::HttpRequest&) {
        requested.set_value();
        closedFuture.wait_for(std::chrono::seconds(20));
        return loopback::HttpResponse::Of(200, "<pools><pool><code>600000</code></pool></pools>");
    });
    auto dialog = std::make_unique<CPoolPickDlg>();
    dialog->SetPoolKind("vpool");
    dialog->show();
    ASSERT_EQ(requested.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // Destroyed while its worker is still blocked in the download.
    dialog.reset();  // never waits for the worker
    closed.set_value();
    // Once the server answers, the worker must finish on its own with no dialog left.
    ASSERT_TRUE(EventuallyTrue([&] { return exchange::Workers().RunningCount() == std::size_t{0}; }));
}

TEST_F(FileDialogsTest, CleanDialogCleansTheTickedStockAndRefusesToCloseMeanwhile) {
    testsupport::AddDailyBars("SS", "600000",
                              "20240102 10 10 10 10 1\n20240103 10 10 10 10 1\n20240104 10 10 10 10 1\n");
    testsupport::AddDailyBars("SZ", "000001", "20240102 20 20 20 20 1\n20240104 20 20 20 20 1\n");
    // Days after 20240103 are cleaned from ticked stocks.
    g_CleanToDate = 20240103;
    CDataCleanDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "日线数据清理");
    // The date column is each stock's last daily bar.
    EXPECT_EQ(ListRows(dialog),
              (std::vector<std::string>{"- 600000 浦发银行 20240104 SS", "- 000001 平安银行 20240104 SZ"}));
    EXPECT_EQ(TopLogLine(dialog), "注意：");

    // With nothing ticked, no worker starts and the log keeps its first line.
    Press(dialog, "IDOK");  // nothing ticked
    EXPECT_FALSE(dialog.Running());
    EXPECT_EQ(TopLogLine(dialog), "注意：");

    Tick(dialog, 0);
    Press(dialog, "IDOK");
    ASSERT_TRUE(dialog.Running());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.ShownTexts(),
              (std::vector<std::string>{"正在执行日线数据清理操作，请在数据清理操作结束后再关闭窗口。"}));
    ASSERT_TRUE(EventuallyTrue([&] { return !dialog.Running(); }));
    EXPECT_EQ(TopLogLine(dialog), "数据清理结束.");
    // Only the ticked 600000 loses 20240104; the unticked 000001 keeps its last bar.
    EXPECT_EQ(ListRows(dialog),
              (std::vector<std::string>{"- 600000 浦发银行 20240103 SS", "- 000001 平安银行 20240104 SZ"}));
    Screenshot(dialog, "data_clean_dlg");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
