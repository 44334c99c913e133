// A connection to the board's SQLite file: write-ahead logging, synced commits, a busy
// wait instead of an error while another connection writes, statements prepared once.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "SqlConnection.hpp"

struct sqlite3;
struct sqlite3_stmt;

class SqliteConnection final : public SqlConnection {
public:
    // Opens, creating when absent, the database file at `path`; throws StoreError.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqlResult Run(const SqlStatement& statement, const std::vector<SqlValue>& values) override;
    void Execute(const std::string& text) override;
    // Takes the write lock at once, so two writers never deadlock upgrading a read.
    void Begin() override { Execute("BEGIN IMMEDIATE"); }

private:
    sqlite3_stmt* Prepared(const SqlStatement& statement);
    void Bind(sqlite3_stmt* prepared, const std::vector<SqlValue>& values);
    [[noreturn]] void Fail(const std::string& doing, int code);

    sqlite3* db = nullptr;
    std::map<std::string, sqlite3_stmt*> statements;
};
