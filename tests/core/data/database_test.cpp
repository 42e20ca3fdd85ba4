#include "core/data/database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.Open((dir / "t.db3").string()));
        ASSERT_TRUE(db.Exec("CREATE TABLE T (K int NOT NULL, V varchar(16), B BLOB, PRIMARY KEY (K))"));
    }
    testsupport::TempDir dir;
    Database db;
};

TEST_F(DatabaseTest, BoundValuesAreDataNeverSql) {
    const std::string hostile = "x'); DROP TABLE T; --";
    ASSERT_TRUE(db.Run("INSERT INTO T (K, V) VALUES (?, ?)", {std::int64_t{1}, hostile}));
    auto rows = db.QueryText("SELECT V FROM T WHERE K = ?", {std::int64_t{1}});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0][0], hostile);
}

TEST_F(DatabaseTest, NullAndBlobValues) {
    Blob blob{0x01, 0x00, 0xFF};
    ASSERT_TRUE(db.Run("INSERT INTO T (K, V, B) VALUES (?, ?, ?)", {std::int64_t{2}, nullptr, blob}));
    Statement st(db, "SELECT V, B FROM T WHERE K = 2");
    ASSERT_TRUE(st.Step());
    EXPECT_FALSE(st.Text(0).has_value());
    EXPECT_EQ(st.BlobValue(1), blob);
}

TEST_F(DatabaseTest, TransactionCommitsPastAFailedRow) {
    {
        TransactionGuard tx(db);
        ASSERT_TRUE(tx.Begun());
        EXPECT_TRUE(db.Run("INSERT INTO T (K) VALUES (1)"));
        EXPECT_FALSE(db.Run("INSERT INTO T (K) VALUES (1)"));  // existing key: passed over
        EXPECT_TRUE(db.Run("INSERT INTO T (K) VALUES (2)"));
        EXPECT_TRUE(tx.Commit());
    }
    auto rows = db.QueryText("SELECT COUNT(*) FROM T");
    EXPECT_EQ((*rows)[0][0], "2");
}

TEST_F(DatabaseTest, AbandonedTransactionRollsBack) {
    {
        TransactionGuard tx(db);
        ASSERT_TRUE(tx.Begun());
        db.Run("INSERT INTO T (K) VALUES (7)");
    }  // left without Commit
    EXPECT_EQ((*db.QueryText("SELECT COUNT(*) FROM T"))[0][0], "0");
    // A nested BEGIN fails, so a second guard inside the first is not begun.
    TransactionGuard outer(db);
    TransactionGuard inner(db);
    EXPECT_TRUE(outer.Begun());
    EXPECT_FALSE(inner.Begun());
}

TEST_F(DatabaseTest, FailedStatementReportsFailure) {
    EXPECT_FALSE(db.QueryText("SELECT * FROM NOPE").has_value());
    EXPECT_FALSE(db.Run("INSERT INTO NOPE VALUES (1)"));
    Database closed;
    EXPECT_FALSE(closed.Exec("SELECT 1"));
    EXPECT_FALSE(closed.QueryText("SELECT 1").has_value());
}

// Only the first statement of a text would run: a second one is refused
// instead of vanishing, while a trailing semicolon or comment is fine.
TEST_F(DatabaseTest, SecondStatementInOneTextIsRefused) {
    EXPECT_FALSE(db.Run("INSERT INTO T (K) VALUES (1); DELETE FROM T"));
    EXPECT_TRUE(db.Run("INSERT INTO T (K) VALUES (2);  -- the second row\n"));
    EXPECT_EQ((*db.QueryText("SELECT K FROM T"))[0][0], "2");
    EXPECT_EQ(db.QueryText("SELECT K FROM T;")->size(), 1u);
}

// A batch that SQLite rolled back by itself must not be reported as committed.
TEST_F(DatabaseTest, CommitFailsWhenTheBatchWasRolledBack) {
    ASSERT_TRUE(
        db.Exec("CREATE TRIGGER NO_NINES BEFORE INSERT ON T WHEN NEW.K = 9 "
                "BEGIN SELECT RAISE(ROLLBACK, 'no nines'); END"));
    TransactionGuard tx(db);
    ASSERT_TRUE(tx.Begun());
    EXPECT_TRUE(db.Run("INSERT INTO T (K) VALUES (1)"));
    EXPECT_FALSE(db.Run("INSERT INTO T (K) VALUES (9)"));
    EXPECT_FALSE(tx.Commit());
    EXPECT_EQ((*db.QueryText("SELECT COUNT(*) FROM T WHERE K = 1"))[0][0], "0");
}

TEST(DatabaseOpen, FileThatIsNoDatabaseDoesNotOpen) {
    testsupport::TempDir dir;
    dir.WriteFile("text.db3", "some text that is not a database at all");
    std::filesystem::create_directory(dir / "folder.db3");
    Database db;
    EXPECT_FALSE(db.Open((dir / "text.db3").string()));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.Open((dir / "folder.db3").string()));
    EXPECT_EQ(dir.ReadFile("text.db3"), "some text that is not a database at all");
    EXPECT_TRUE(db.Open((dir / "new.db3").string()));
}

// Statements of one thread never land inside another thread's batch on the
// shared connection: the abandoned batch takes only its own rows with it.
// Also run under ThreadSanitizer.
TEST_F(DatabaseTest, OtherThreadsStayOutOfABatchRace) {
    constexpr int kRows = 200;
    std::atomic<bool> batchOpen{false};
    std::thread batch([&] {
        TransactionGuard tx(db);
        batchOpen = true;
        for (int k = 0; k < kRows; ++k) {
            db.Run("INSERT INTO T (K, V) VALUES (?, 'batch')", {std::int64_t{k}});
            std::this_thread::yield();
        }
        tx.Abandon();
    });
    // Start writing once the batch is under way (bounded: the batch ends by itself).
    while (!batchOpen.load()) std::this_thread::yield();
    int written = 0;
    for (int k = 0; k < kRows; ++k) {
        if (db.Run("INSERT INTO T (K, V) VALUES (?, 'single')", {std::int64_t{1000 + k}})) ++written;
    }
    batch.join();
    EXPECT_EQ(written, kRows);
    EXPECT_EQ((*db.QueryText("SELECT COUNT(*) FROM T WHERE V = 'single'"))[0][0], std::to_string(kRows));
    EXPECT_EQ((*db.QueryText("SELECT COUNT(*) FROM T WHERE V = 'batch'"))[0][0], "0");
}

}  // namespace
