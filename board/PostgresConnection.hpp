// A connection to a PostgreSQL 15 server through libpq, for boards that share one store:
// statements prepared once per connection, values sent apart from the statement text
// (replay files in binary), rows read back by column type.
#pragma once

#include <set>
#include <string>

#include "SqlConnection.hpp"

struct pg_conn;

class PostgresConnection final : public SqlConnection {
public:
    // Connects to `address` (a postgresql:// URI); throws StoreError.
    explicit PostgresConnection(const std::string& address);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    SqlResult Run(const SqlStatement& statement, const std::vector<SqlValue>& values) override;
    void Execute(const std::string& text) override;
    void Begin() override { Execute("BEGIN"); }

private:
    void Prepare(const SqlStatement& statement);

    pg_conn* connection = nullptr;
    std::set<std::string> prepared;
};

// '?' placeholders as PostgreSQL spells them: $1, $2, ... (the store's statements never
// hold a '?' inside a literal).
std::string NumberedPlaceholders(const char* text);
