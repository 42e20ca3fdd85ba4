// The one SQLite connection of the program and the pieces every reader and
// writer goes through: the process-wide database lock, prepared statements
// with bound values, and the transaction guard.
//
// The database lock is the innermost lock of the program: while holding it
// (a live Statement or TransactionGuard holds it), take no other lock, send
// no synchronous report and wait for no other thread. Lock order everywhere:
// data-hub lock, then g_SeriesLock, then the database lock.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

using Blob = std::vector<std::uint8_t>;
// A value bound to a statement parameter: NULL, integer, real, text or blob.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string, Blob>;
// One result row with every value as text, NULL as nullopt (as a result
// table of the C API gives it).
using TextRow = std::vector<std::optional<std::string>>;

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing) in serialized mode with a busy timeout.
    // False, and nothing open, when the file cannot be read as a database.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;

    // The process-wide database lock; recursive, so a statement inside a
    // transaction guard on the same thread takes it again.
    std::unique_lock<std::recursive_mutex> Lock();

    // Runs SQL text without values (schema statements, BEGIN, COMMIT).
    // Never use it for text that carries outside values: bind them.
    bool Exec(std::string_view sql);

    // Runs one statement with bound values to completion.
    bool Run(std::string_view sql, std::initializer_list<SqlValue> values = {});
    bool Run(std::string_view sql, const std::vector<SqlValue>& values);

    // Reads every row as text; nullopt when the statement fails.
    std::optional<std::vector<TextRow>> QueryText(std::string_view sql, std::initializer_list<SqlValue> values = {});
    std::optional<std::vector<TextRow>> QueryText(std::string_view sql, const std::vector<SqlValue>& values);

    // Rows changed by the last statement on this connection; hold Lock()
    // across the statement and this call, or another thread's statement
    // may come between.
    int Changes();
    std::string LastError();

    // Use only while holding Lock().
    sqlite3* Handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
    mutable std::recursive_mutex mutex_;
};

// A prepared statement holding the database lock for its whole life: read
// the rows, then let it go (the result is released right after reading).
class Statement {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr && !failed_; }

    // Parameters are numbered from 1.
    Statement& Bind(int index, const SqlValue& value);
    Statement& BindAll(const std::vector<SqlValue>& values);

    // True while a row is ready; false at the end or on an error (Failed()).
    bool Step();
    // Steps to the end; true when the statement completed.
    bool Run();
    bool Failed() const { return failed_; }
    // True when the last step failed because a row with the same primary
    // key or unique value exists: the one failure a batch may pass over.
    bool FailedOnExistingKey() const;
    // Makes the statement ready to run again with new bindings.
    void Reset();

    int ColumnCount() const;
    bool IsNull(int column) const;
    std::optional<std::string> Text(int column) const;  // NULL gives nullopt
    std::int64_t Int64(int column) const;
    double Double(int column) const;
    Blob BlobValue(int column) const;

private:
    std::unique_lock<std::recursive_mutex> lock_;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
    int stepResult_ = 0;  // extended result code of the last failed step
};

// BEGIN IMMEDIATE ... COMMIT on the shared connection, holding the database
// lock for the whole batch. The write lock is taken at the start, so a
// database busy elsewhere costs one busy wait and a failed Begun(), not a
// wait and a failure at every statement. A failed COMMIT, an Abandon() or
// leaving the scope without Commit() rolls back. The caller decides which
// failures of single statements the batch passes over (an existing row,
// FailedOnExistingKey) and abandons it for any other.
class TransactionGuard {
public:
    explicit TransactionGuard(Database& db);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    bool Begun() const { return begun_; }
    bool Commit();
    void Abandon();

private:
    Database& db_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool begun_ = false;
    bool finished_ = false;
};

extern Database g_Database;
