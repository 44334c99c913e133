// One connection to a database, as the board's store uses it: prepared statements only,
// values in and rows out, transactions. One subclass per database (SQLite, PostgreSQL)
// hides how each spells these; the store's queries are written once above them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "StoreError.hpp"

using SqlBlob = std::vector<unsigned char>;
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string, SqlBlob>;
using SqlRow = std::vector<SqlValue>;

// A statement the store runs, written with '?' for each parameter. `name` identifies it
// among the statements a connection has prepared.
struct SqlStatement {
    const char* name;
    const char* text;
};

struct SqlResult {
    std::vector<SqlRow> rows;
    std::int64_t changedRows = 0;
};

// A write that broke a UNIQUE rule: another request got there first.
class SqlConflict : public StoreError {
public:
    explicit SqlConflict(const std::string& what) : StoreError(what) {}
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Prepares `statement` the first time this connection runs it, then runs it with `values`.
    virtual SqlResult Run(const SqlStatement& statement, const std::vector<SqlValue>& values) = 0;
    // Runs fixed text with no parameters: the schema, BEGIN, COMMIT.
    virtual void Execute(const std::string& text) = 0;
    virtual void Begin() = 0;
    void Commit() { Execute("COMMIT"); }
    void Rollback() { Execute("ROLLBACK"); }
};

// Reading a value of a row whichever way the database returned it.
std::int64_t SqlInt(const SqlValue& value);
double SqlDouble(const SqlValue& value);
std::string SqlText(const SqlValue& value);
SqlBlob SqlBytes(const SqlValue& value);
bool SqlIsNull(const SqlValue& value);

// Connections for the request threads: one is lent to each request and comes back when it
// is done, so no two threads share one.
class SqlConnectionPool {
public:
    using Opener = std::function<std::unique_ptr<SqlConnection>()>;
    explicit SqlConnectionPool(Opener open) : open(std::move(open)) {}

    class Lease {
    public:
        Lease(SqlConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
            : pool(&pool), connection(std::move(connection)) {}
        Lease(Lease&&) = default;
        ~Lease() {
            if (connection) pool->GiveBack(std::move(connection));
        }
        SqlConnection& operator*() { return *connection; }
        SqlConnection* operator->() { return connection.get(); }
        // A connection left in an unknown state (its transaction could not be rolled back)
        // is closed instead of lent again.
        void Discard() { connection.reset(); }

    private:
        SqlConnectionPool* pool;  // outlives every lease
        std::unique_ptr<SqlConnection> connection;
    };

    Lease Borrow();

private:
    void GiveBack(std::unique_ptr<SqlConnection> connection);

    Opener open;
    std::mutex mutex;
    std::vector<std::unique_ptr<SqlConnection>> idle;
};
