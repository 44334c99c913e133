/*
 * Runs the store's statements through SQLite's C API and turns its result codes into exceptions.
 * Run looks up or compiles a statement, binds the values, steps it to the end and copies each row
 * out, so a result holds no pointer into SQLite. Its failures go through Fail, which chooses the
 * exception type; Execute bypasses the statement map and throws for itself. The handle and the map
 * are used without a lock, so one thread at a time may use a connection.
 */
#include "SqliteConnection.hpp"

#include <sqlite3.h>

namespace {

// Long enough for any other writer's transaction, short enough that a stuck one shows.
constexpr int kBusyWaitMs = 10000;

SqlValue ColumnValue(sqlite3_stmt* prepared, int column) {
    switch (sqlite3_column_type(prepared, column)) {
        case SQLITE_INTEGER:
            // Naming std::int64_t picks that alternative of SqlValue, whichever integer type
            // SQLite's own is an alias of.
            return std::int64_t{sqlite3_column_int64(prepared, column)};
        case SQLITE_FLOAT:
            return sqlite3_column_double(prepared, column);
        case SQLITE_TEXT:
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(prepared, column)),
                               static_cast<std::size_t>(sqlite3_column_bytes(prepared, column)));
        case SQLITE_BLOB: {
            // SQLite returns a null pointer for a blob of no bytes; adding 0 to it gives an empty
            // range, hence an empty SqlBlob.
            const auto* bytes =
                static_cast<const unsigned char*>(sqlite3_column_blob(prepared, column));
            return SqlBlob(bytes, bytes + sqlite3_column_bytes(prepared, column));
        }
        default:
            return nullptr;
    }
}

// Resets a statement however its run ends, so it never holds a read open.
struct ResetOnExit {
    sqlite3_stmt* prepared;
    ~ResetOnExit() {
        sqlite3_reset(prepared);
        sqlite3_clear_bindings(prepared);
    }
};

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    const int opened =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) Fail("opening " + path, opened);
    sqlite3_busy_timeout(db, kBusyWaitMs);
    sqlite3_extended_result_codes(db, 1);
    // FULL syncs the log at every commit: an accepted run survives a power cut, not only a
    // crash of the board.
    // A request thread has a connection of its own: a small page cache each keeps a board
    // with hundreds of threads within a few hundred megabytes.
    Execute(
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"
        " PRAGMA cache_size=-1024");
}

SqliteConnection::~SqliteConnection() {
    // Statements go before the handle: close_v2 keeps a connection alive while any of its
    // statements is unfinalized.
    for (auto& [name, prepared] : statements) sqlite3_finalize(prepared);
    sqlite3_close_v2(db);
}

void SqliteConnection::Fail(const std::string& doing, int code) {
    const std::string message =
        "SQLite, " + doing + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    // The low byte of an extended code is its primary code: a UNIQUE failure, 2067, gives 2067 &
    // 0xff = 19, SQLITE_CONSTRAINT.
    if ((code & 0xff) == SQLITE_CONSTRAINT) throw SqlConflict(message);
    throw StoreError(message);
}

// The map is keyed by name alone, so a name must stand for one text: a second text under the same
// name would run the first. The map owns the returned pointer; callers must not finalize it.
sqlite3_stmt* SqliteConnection::Prepared(const SqlStatement& statement) {
    const auto found = statements.find(statement.name);
    if (found != statements.end()) return found->second;
    sqlite3_stmt* prepared = nullptr;
    const int code =
        sqlite3_prepare_v3(db, statement.text, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    if (code != SQLITE_OK) Fail(std::string("preparing ") + statement.name, code);
    statements.emplace(statement.name, prepared);
    return prepared;
}

void SqliteConnection::Bind(sqlite3_stmt* prepared, const std::vector<SqlValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, so values[0] goes to the first '?'. A value too many
        // fails with SQLITE_RANGE; a parameter left without one reads as NULL.
        const int at = static_cast<int>(i + 1);
        const SqlValue& value = values[i];
        int code = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            code = sqlite3_bind_int64(prepared, at, *number);
        } else if (const auto* real = std::get_if<double>(&value)) {
            code = sqlite3_bind_double(prepared, at, *real);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            code = sqlite3_bind_text64(prepared, at, text->data(), text->size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        } else if (const auto* bytes = std::get_if<SqlBlob>(&value)) {
            code =
                sqlite3_bind_blob64(prepared, at, bytes->data(), bytes->size(), SQLITE_TRANSIENT);
        } else {
            code = sqlite3_bind_null(prepared, at);
        }
        if (code != SQLITE_OK) Fail("binding a value", code);
    }
}

SqlResult SqliteConnection::Run(const SqlStatement& statement,
                                const std::vector<SqlValue>& values) {
    sqlite3_stmt* prepared = Prepared(statement);
    // Made before Bind, so a failed bind also leaves the cached statement cleared for its next
    // run.
    ResetOnExit reset{prepared};
    Bind(prepared, values);
    SqlResult result;
    const int columns = sqlite3_column_count(prepared);
    for (;;) {
        const int code = sqlite3_step(prepared);
        if (code == SQLITE_DONE) break;
        if (code != SQLITE_ROW) Fail(std::string("running ") + statement.name, code);
        SqlRow row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column)
            row.push_back(ColumnValue(prepared, column));
        result.rows.push_back(std::move(row));
    }
    // SQLite counts the latest INSERT, UPDATE or DELETE, and a SELECT leaves that count alone:
    // changedRows has meaning only after a write.
    result.changedRows = sqlite3_changes64(db);
    return result;
}

// Runs several statements separated by semicolons, stopping at the first that fails. Any failure
// is a plain StoreError here, never a SqlConflict.
void SqliteConnection::Execute(const std::string& text) {
    char* error = nullptr;
    const int code = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error);
    if (code == SQLITE_OK) return;
    // Copied first, because the text belongs to SQLite until sqlite3_free releases it.
    const std::string message = error ? error : sqlite3_errstr(code);
    sqlite3_free(error);
    throw StoreError("SQLite, " + text.substr(0, 40) + ": " + message);
}
