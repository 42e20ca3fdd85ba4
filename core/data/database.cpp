/*
 * Wraps the program's single SQLite connection behind one recursive mutex. Open checks that the
 * file can be read before it keeps the handle. Each Statement takes the lock in its constructor
 * and keeps it until it is destroyed, so the prepare, bind, step and column reads of one caller
 * never interleave with those of another thread. Run and QueryText are one-shot helpers built on
 * Statement. TransactionGuard holds the same lock from BEGIN IMMEDIATE to COMMIT or ROLLBACK, and
 * the statements inside it take the lock again.
 */
#include "core/data/database.h"

#include <sqlite3.h>

#include <climits>

Database::~Database() { Close(); }

bool Database::Open(const std::string& path) {
    auto lock = Lock();
    // An existing connection is closed first, so a failed reopen leaves nothing open.
    if (db_ != nullptr) Close();
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);  // a handle may come back even on failure
        return false;
    }
    // Waits up to 5000 ms on a locked database before reporting busy. Extended codes let
    // FailedOnExistingKey tell primary-key and unique violations apart from other constraint
    // failures.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    // SQLite opens lazily: a directory or a file that is no database only
    // fails at the first read, so read the header here.
    if (sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

void Database::Close() {
    auto lock = Lock();
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool Database::IsOpen() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return db_ != nullptr;
}

std::unique_lock<std::recursive_mutex> Database::Lock() { return std::unique_lock<std::recursive_mutex>(mutex_); }

bool Database::Exec(std::string_view sql) {
    auto lock = Lock();
    if (db_ == nullptr) return false;
    std::string text(sql);
    return sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Database::Run(std::string_view sql, std::initializer_list<SqlValue> values) {
    return Run(sql, std::vector<SqlValue>(values));
}

bool Database::Run(std::string_view sql, const std::vector<SqlValue>& values) {
    Statement st(*this, sql);
    st.BindAll(values);
    return st.Run();
}

std::optional<std::vector<TextRow>> Database::QueryText(std::string_view sql, std::initializer_list<SqlValue> values) {
    return QueryText(sql, std::vector<SqlValue>(values));
}

std::optional<std::vector<TextRow>> Database::QueryText(std::string_view sql, const std::vector<SqlValue>& values) {
    Statement st(*this, sql);
    st.BindAll(values);
    if (!st.Ok()) return std::nullopt;
    std::vector<TextRow> rows;
    while (st.Step()) {
        TextRow row;
        const int n = st.ColumnCount();
        row.reserve(static_cast<std::size_t>(n));
        for (int c = 0; c < n; ++c) row.push_back(st.Text(c));
        rows.push_back(std::move(row));
    }
    if (st.Failed()) return std::nullopt;
    return rows;
}

int Database::Changes() {
    auto lock = Lock();
    return db_ ? sqlite3_changes(db_) : 0;
}

std::string Database::LastError() {
    auto lock = Lock();
    return db_ ? sqlite3_errmsg(db_) : "database not open";
}

// The lock is taken in the initializer, before the handle is read, and held until the destructor
// finalizes the statement.
Statement::Statement(Database& db, std::string_view sql) : lock_(db.Lock()) {
    if (db.Handle() == nullptr) {
        failed_ = true;
        return;
    }
    const char* tail = nullptr;
    // The prepare call takes an int length, so longer text is refused rather than truncated.
    if (sql.size() > static_cast<std::size_t>(INT_MAX) ||
        sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK ||
        stmt_ == nullptr) {
        failed_ = true;
        return;
    }
    // Only the first statement would run; a second one must not vanish
    // unnoticed. White space, semicolons and comments after it are fine.
    const char* end = sql.data() + sql.size();
    if (tail != nullptr && tail < end) {
        sqlite3_stmt* next = nullptr;
        // Whitespace and comments prepare to a null statement, so next is set only by real SQL.
        sqlite3_prepare_v2(db.Handle(), tail, static_cast<int>(end - tail), &next, nullptr);
        if (next != nullptr) {
            sqlite3_finalize(next);
            failed_ = true;
        }
    }
}

Statement::~Statement() {
    if (stmt_ != nullptr) sqlite3_finalize(stmt_);
}

Statement& Statement::Bind(int index, const SqlValue& value) {
    // After a failure, further binds are skipped, so one check of Ok() after a chain of binds
    // covers them all.
    if (!Ok()) return *this;
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value)) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (auto* i = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(stmt_, index, *i);
    } else if (auto* d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(stmt_, index, *d);
    } else if (auto* s = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the bound value may go away before the
        // statement steps.
        rc = sqlite3_bind_text64(stmt_, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (auto* b = std::get_if<Blob>(&value)) {
        // A zero-length blob is still a blob, not NULL.
        rc = b->empty() ? sqlite3_bind_zeroblob(stmt_, index, 0)
                        : sqlite3_bind_blob64(stmt_, index, b->data(), b->size(), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) failed_ = true;
    return *this;
}

Statement& Statement::BindAll(const std::vector<SqlValue>& values) {
    int index = 1;
    for (const auto& v : values) Bind(index++, v);
    return *this;
}

bool Statement::Step() {
    if (!Ok()) return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // SQLITE_DONE is a normal end and leaves failed_ as it was; any other code is kept for
    // FailedOnExistingKey.
    if (rc != SQLITE_DONE) {
        failed_ = true;
        stepResult_ = rc;
    }
    return false;
}

bool Statement::Run() {
    if (!Ok()) return false;
    while (Step()) {
    }
    return !failed_;
}

bool Statement::FailedOnExistingKey() const {
    return failed_ && (stepResult_ == SQLITE_CONSTRAINT_PRIMARYKEY || stepResult_ == SQLITE_CONSTRAINT_UNIQUE);
}

void Statement::Reset() {
    if (stmt_ == nullptr) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    // Clearing failed_ lets one prepared insert be run again after a failure the batch passes
    // over.
    failed_ = false;
    stepResult_ = 0;
}

int Statement::ColumnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

bool Statement::IsNull(int column) const {
    return stmt_ == nullptr || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::optional<std::string> Statement::Text(int column) const {
    if (IsNull(column)) return std::nullopt;
    // column_text is called before column_bytes so that the byte count describes the converted
    // text.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    int bytes = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr) return std::string();
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

std::int64_t Statement::Int64(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

double Statement::Double(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0; }

Blob Statement::BlobValue(int column) const {
    if (IsNull(column)) return {};
    const void* data = sqlite3_column_blob(stmt_, column);
    int bytes = sqlite3_column_bytes(stmt_, column);
    if (data == nullptr || bytes <= 0) return {};
    const auto* p = static_cast<const std::uint8_t*>(data);
    return Blob(p, p + bytes);
}

// lock_ is declared after db_, so the lock is already held when BEGIN IMMEDIATE runs.
TransactionGuard::TransactionGuard(Database& db) : db_(db), lock_(db.Lock()) { begun_ = db_.Exec("BEGIN IMMEDIATE"); }

TransactionGuard::~TransactionGuard() {
    // This runs before the members are destroyed, so the rollback still happens under the lock.
    if (begun_ && !finished_) db_.Exec("ROLLBACK");
}

bool TransactionGuard::Commit() {
    if (!begun_ || finished_) return false;
    // Marked finished first, so a failed COMMIT is rolled back once here and not again by the
    // destructor.
    finished_ = true;
    if (db_.Exec("COMMIT")) return true;
    db_.Exec("ROLLBACK");
    return false;
}

void TransactionGuard::Abandon() {
    if (!begun_ || finished_) return;
    finished_ = true;
    db_.Exec("ROLLBACK");
}
