#include "core/data/database.h"

#include <gtest/gtest.h>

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

}  // namespace
