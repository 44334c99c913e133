/*
 * Runs the store's SQL over one libpq connection. Run prepares a statement on its first use, binds
 * the values, executes it and copies the rows into plain values, so nothing returned points into
 * libpq's memory. Execute sends bare text for commands without values, such as BEGIN. Failures
 * become exceptions, with a broken UNIQUE rule kept apart from the rest. The connection and its
 * set of prepared names belong together, and libpq allows one thread at a time to use a
 * connection.
 */
#include "PostgresConnection.hpp"

#include <libpq-fe.h>

#include <memory>

namespace {

// Type numbers from PostgreSQL's pg_type catalogue.
constexpr Oid kByteaType = 17;
constexpr Oid kInt8Type = 20;
constexpr Oid kInt2Type = 21;
constexpr Oid kInt4Type = 23;
constexpr Oid kFloat4Type = 700;
constexpr Oid kFloat8Type = 701;
// SQLSTATE of a broken UNIQUE rule.
constexpr const char* kUniqueViolation = "23505";

// Lets unique_ptr free a result on every way out, including the throws in Run, Prepare and
// Execute.
struct ClearResult {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

SqlValue CellValue(PGresult* result, int row, int column) {
    // Must come first: PQgetvalue returns an empty string for NULL, which would pass for an empty
    // text or the number 0.
    if (PQgetisnull(result, row, column)) return nullptr;
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
        case kInt2Type:
        case kInt4Type:
        case kInt8Type:
            return std::int64_t{std::strtoll(text, nullptr, 10)};
        case kFloat4Type:
        case kFloat8Type:
            return std::strtod(text, nullptr);
        // Results are asked for as text, so bytes arrive escaped: \x4142 becomes the two bytes 41
        // and 42 (hex). The unescaped buffer belongs to libpq, so it is copied into the blob and
        // then released with PQfreemem.
        case kByteaType: {
            std::size_t length = 0;
            unsigned char* bytes =
                PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
            if (!bytes) throw StoreError("PostgreSQL: could not read a replay's bytes");
            SqlBlob blob(bytes, bytes + length);
            PQfreemem(bytes);
            return blob;
        }
        // Types not listed above come back as their text. That includes numeric, which PostgreSQL
        // gives for a sum over bigint, so such a column needs a cast in the SQL to be read as an
        // integer.
        default:
            return std::string(text, static_cast<std::size_t>(PQgetlength(result, row, column)));
    }
}

}  // namespace

// Counts placeholders from left to right: "a = ? AND b = ?" becomes "a = $1 AND b = $2". The
// values given to Run must be in that same order.
std::string NumberedPlaceholders(const char* text) {
    std::string numbered;
    int next = 1;
    for (const char* c = text; *c; ++c) {
        if (*c == '?') {
            numbered += '$' + std::to_string(next++);
        } else {
            numbered += *c;
        }
    }
    return numbered;
}

PostgresConnection::PostgresConnection(const std::string& address) {
    connection = PQconnectdb(address.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // The message lives inside the connection, so it is copied before PQfinish frees it. The
        // destructor does not run when a constructor throws, which is why the connection is closed
        // here.
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        connection = nullptr;
        throw StoreError("PostgreSQL, connecting: " + message);
    }
    // Notices (a table that already exists) are not the board's log's business.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() {
    if (connection) PQfinish(connection);
}

void PostgresConnection::Prepare(const SqlStatement& statement) {
    // Statements are recognised by name alone. Two different texts under one name would both run
    // as the first one prepared.
    if (prepared.count(statement.name)) return;
    // No parameter types are given, so the server infers them from the statement.
    Result result(PQprepare(connection, statement.name,
                            NumberedPlaceholders(statement.text).c_str(), 0, nullptr));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw StoreError(std::string("PostgreSQL, preparing ") + statement.name + ": " +
                         PQerrorMessage(connection));
    // Recorded after success, so a statement that failed to prepare is tried again on its next
    // use.
    prepared.insert(statement.name);
}

SqlResult PostgresConnection::Run(const SqlStatement& statement,
                                  const std::vector<SqlValue>& values) {
    Prepare(statement);
    // Numbers travel as text; replay files as binary, so no byte is ever escaped.
    std::vector<std::string> texts(values.size());
    // A pointer left null is sent as SQL NULL. The others point into `texts` or straight into
    // `values`; `texts` has its full size from the start, because growing it would move the
    // strings and leave these pointers dangling.
    std::vector<const char*> pointers(values.size(), nullptr);
    std::vector<int> lengths(values.size(), 0);
    std::vector<int> formats(values.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SqlValue& value = values[i];
        if (const auto* bytes = std::get_if<SqlBlob>(&value)) {
            pointers[i] = reinterpret_cast<const char*>(bytes->data());
            lengths[i] = static_cast<int>(bytes->size());
            formats[i] = 1;
            continue;
        }
        if (SqlIsNull(value)) continue;
        if (const auto* real = std::get_if<double>(&value)) {
            char text[40];
            // Seventeen significant digits are enough for a double to read back as exactly the
            // same value.
            std::snprintf(text, sizeof text, "%.17g", *real);
            texts[i] = text;
        } else {
            texts[i] = SqlText(value);
        }
        pointers[i] = texts[i].c_str();
    }
    Result result(PQexecPrepared(connection, statement.name, static_cast<int>(values.size()),
                                 pointers.data(), lengths.data(), formats.data(), 0));
    const ExecStatusType status = PQresultStatus(result.get());
    // Statements that return rows and those that do not succeed with different codes. A null
    // result, as when libpq runs out of memory, reports a fatal error and is caught here too.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
        const std::string message = std::string("PostgreSQL, running ") + statement.name + ": " +
                                    PQerrorMessage(connection);
        // Thrown as its own type so a caller can tell a duplicate from a failing store.
        if (state && std::string(state) == kUniqueViolation) throw SqlConflict(message);
        throw StoreError(message);
    }
    SqlResult rows;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    for (int row = 0; row < count; ++row) {
        SqlRow cells;
        for (int column = 0; column < columns; ++column)
            cells.push_back(CellValue(result.get(), row, column));
        rows.rows.push_back(std::move(cells));
    }
    // libpq gives an empty string for commands that touch no rows, which becomes 0. For a SELECT
    // it gives the number of rows returned, so changedRows is not a sign of a write.
    const char* changed = PQcmdTuples(result.get());
    rows.changedRows = (changed && *changed) ? std::strtoll(changed, nullptr, 10) : 0;
    return rows;
}

// PQexec takes no separate values, so text passed here must be complete SQL. An error quotes its
// first 40 characters, enough to recognise the command.
void PostgresConnection::Execute(const std::string& text) {
    Result result(PQexec(connection, text.c_str()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError("PostgreSQL, " + text.substr(0, 40) + ": " + PQerrorMessage(connection));
}
