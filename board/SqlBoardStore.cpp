/*
 * Keeps tickets, players, runs, replays and bests in SQL, with the same statements for PostgreSQL
 * and SQLite. A ticket is added, claimed, and then either spent by a run or released. Writes go
 * through InTransaction and reads through Reading, which both borrow a connection from the shared
 * pool and decide whether it may be used again. Checks made before a write give a precise refusal,
 * while the tables' unique keys settle races, which surface as SqlConflict and are answered by
 * looking again or retrying.
 */
#include "SqlBoardStore.hpp"

#include <filesystem>

#include "PostgresConnection.hpp"
#include "RequestParsing.hpp"
#include "SqliteConnection.hpp"

namespace {

// The tables, in words both databases take but for the types of a few columns.
std::string Schema(const char* runId, const char* real, const char* bytes) {
    // The order of creation matters, since a table must exist before another refers to it:
    // players, runs, then replays and bests. The UNIQUE marks on file_hash and ticket are what
    // finally stop a file or ticket from counting twice when two submissions pass their checks
    // together. Seeds are BIGINT because an unsigned 32-bit value can exceed a signed INTEGER
    // column in PostgreSQL.
    return std::string(
               "CREATE TABLE IF NOT EXISTS tickets (id TEXT PRIMARY KEY, seed BIGINT NOT NULL,"
               " issued_at BIGINT NOT NULL, expires_at BIGINT NOT NULL, claimed_at BIGINT,"
               " run_id BIGINT);"
               "CREATE INDEX IF NOT EXISTS tickets_by_expiry ON tickets (expires_at);"
               "CREATE TABLE IF NOT EXISTS players (name_key TEXT PRIMARY KEY, name TEXT NOT NULL,"
               " key_hash TEXT NOT NULL, created_at BIGINT NOT NULL);"
               "CREATE TABLE IF NOT EXISTS runs (id ") +
           runId +
           ", name_key TEXT NOT NULL REFERENCES players (name_key),"
           " score INTEGER NOT NULL, frames INTEGER NOT NULL, seconds " +
           real +
           " NOT NULL, seed BIGINT NOT NULL, version TEXT NOT NULL, digest TEXT NOT NULL,"
           " file_hash TEXT NOT NULL UNIQUE, ticket TEXT NOT NULL UNIQUE,"
           " submitted_at BIGINT NOT NULL);"
           "CREATE INDEX IF NOT EXISTS runs_by_player ON runs (name_key, id);"
           "CREATE TABLE IF NOT EXISTS replays (run_id BIGINT PRIMARY KEY REFERENCES runs (id),"
           " bytes " +
           bytes +
           " NOT NULL);"
           "CREATE TABLE IF NOT EXISTS bests (name_key TEXT PRIMARY KEY REFERENCES players "
           "(name_key),"
           " run_id BIGINT NOT NULL REFERENCES runs (id), score INTEGER NOT NULL);"
           "CREATE INDEX IF NOT EXISTS bests_in_order ON bests (score DESC, run_id);";
}

namespace sql {
constexpr SqlStatement kAddTicket{
    "add_ticket", "INSERT INTO tickets (id, seed, issued_at, expires_at) VALUES (?, ?, ?, ?)"};
// Test and mark are one statement, so of two requests racing for a ticket only one changes a row.
// The values are bound by position: the time, the id, the time again.
constexpr SqlStatement kClaimTicket{
    "claim_ticket",
    "UPDATE tickets SET claimed_at = ? WHERE id = ? AND claimed_at IS NULL AND expires_at > ?"};
constexpr SqlStatement kTicket{
    "ticket", "SELECT seed, issued_at, expires_at, claimed_at FROM tickets WHERE id = ?"};
// The run_id test keeps a ticket that a run has spent from becoming claimable again.
constexpr SqlStatement kReleaseTicket{
    "release_ticket", "UPDATE tickets SET claimed_at = NULL WHERE id = ? AND run_id IS NULL"};
// Tickets spent by a run stay however old they are. A ticket that was claimed but never spent goes
// like an unclaimed one.
constexpr SqlStatement kPruneTickets{"prune_tickets",
                                     "DELETE FROM tickets WHERE expires_at < ? AND run_id IS NULL"};
constexpr SqlStatement kPlayerKey{"player_key",
                                  "SELECT key_hash, name FROM players WHERE name_key = ?"};
constexpr SqlStatement kAddPlayer{
    "add_player", "INSERT INTO players (name_key, name, key_hash, created_at) VALUES (?, ?, ?, ?)"};
constexpr SqlStatement kFileCounted{"file_counted", "SELECT id FROM runs WHERE file_hash = ?"};
constexpr SqlStatement kTicketCounted{"ticket_counted", "SELECT id FROM runs WHERE ticket = ?"};
constexpr SqlStatement kAddRun{
    "add_run",
    "INSERT INTO runs (name_key, score, frames, seconds, seed, version, digest, file_hash, ticket,"
    " submitted_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"};
// Changes one row only for a ticket that is claimed and not yet spent; AddRunIn reads any other
// count as a refusal.
constexpr SqlStatement kSpendTicket{
    "spend_ticket",
    "UPDATE tickets SET run_id = ? WHERE id = ? AND claimed_at IS NOT NULL AND run_id IS NULL"};
constexpr SqlStatement kAddReplay{"add_replay",
                                  "INSERT INTO replays (run_id, bytes) VALUES (?, ?)"};
// A tie keeps the run that got there first.
constexpr SqlStatement kKeepBest{
    "keep_best",
    "INSERT INTO bests (name_key, run_id, score) VALUES (?, ?, ?) ON CONFLICT (name_key)"
    " DO UPDATE SET run_id = excluded.run_id, score = excluded.score"
    " WHERE excluded.score > bests.score"};
// Equal scores are ordered by the lower run id, in line with the rule that the earlier run keeps a
// tie. EntryOf reads these three columns by position, here and in the next query.
constexpr SqlStatement kTop{
    "top",
    "SELECT p.name, b.score, b.run_id FROM bests b JOIN players p ON p.name_key = b.name_key"
    " ORDER BY b.score DESC, b.run_id LIMIT ?"};
constexpr SqlStatement kBestOf{
    "best_of",
    "SELECT p.name, b.score, b.run_id FROM bests b JOIN players p ON p.name_key = b.name_key"
    " WHERE b.name_key = ?"};
// MAX over an empty table is null; COALESCE makes it 0, so a board without runs has a latest id of
// 0.
constexpr SqlStatement kLatestRun{"latest_run", "SELECT COALESCE(MAX(id), 0) FROM runs"};
constexpr SqlStatement kRunsAfter{"runs_after", "SELECT COUNT(*) FROM runs WHERE id > ?"};
// The nine columns must stay in the order SummaryOf reads them, both here and in the query for a
// single run.
constexpr SqlStatement kRunsOf{
    "runs_of",
    "SELECT r.id, p.name, r.score, r.frames, r.seconds, r.seed, r.version, r.digest,"
    " r.submitted_at FROM runs r JOIN players p ON p.name_key = r.name_key"
    " WHERE r.name_key = ? ORDER BY r.id DESC LIMIT ?"};
constexpr SqlStatement kRun{
    "run",
    "SELECT r.id, p.name, r.score, r.frames, r.seconds, r.seed, r.version, r.digest,"
    " r.submitted_at FROM runs r JOIN players p ON p.name_key = r.name_key WHERE r.id = ?"};
constexpr SqlStatement kReplay{"replay", "SELECT bytes FROM replays WHERE run_id = ?"};
}  // namespace sql

// Reads the columns by position, so a change to either run query's select list has to be matched
// here.
RunSummary SummaryOf(const SqlRow& row) {
    RunSummary run;
    run.id = SqlInt(row[0]);
    run.name = SqlText(row[1]);
    run.score = static_cast<std::int32_t>(SqlInt(row[2]));
    run.frames = static_cast<std::int32_t>(SqlInt(row[3]));
    run.seconds = SqlDouble(row[4]);
    // The seed was widened to 64 bits when stored, so this cast gives back the same unsigned
    // value, even above 2147483647.
    run.seed = static_cast<std::uint32_t>(SqlInt(row[5]));
    run.version = SqlText(row[6]);
    run.digest = SqlText(row[7]);
    run.submittedAtMs = SqlInt(row[8]);
    return run;
}

// The rank comes from the caller because the row does not hold it. Callers that have not worked
// out a place pass 0.
BoardEntry EntryOf(const SqlRow& row, std::int64_t rank) {
    return BoardEntry{rank, SqlText(row[0]), static_cast<std::int32_t>(SqlInt(row[1])),
                      SqlInt(row[2])};
}

// The name is free, already the key's, or another player's; a free one is bound in `db`'s
// transaction.
NameStanding BindNameIn(SqlConnection& db, const std::string& name, const std::string& keyHash,
                        std::int64_t nowMs) {
    const SqlResult owner = db.Run(sql::kPlayerKey, {NameKey(name)});
    if (!owner.rows.empty()) {
        // The stored digest decides, not the spelling: "ada" with the key that bound "Ada" is
        // Yours, and with another key it is Taken.
        return SqlText(owner.rows[0][0]) == keyHash ? NameStanding::Yours : NameStanding::Taken;
    }
    // The name keeps the spelling it was first bound with, while name_key holds the folded form.
    // Free tells the caller that the name was unbound until now; once the transaction commits, it
    // belongs to this key.
    db.Run(sql::kAddPlayer, {NameKey(name), name, keyHash, nowMs});
    return NameStanding::Free;
}

// Must run inside a transaction that is rolled back unless the outcome is Added, because some
// refusals come after rows have been written. The name is bound first since a run refers to its
// player. The ticket is tested before the file, so a submission that repeats both is reported as
// TicketUsed.
AddedRun AddRunIn(SqlConnection& db, const NewRun& run) {
    AddedRun added;
    if (BindNameIn(db, run.name, run.keyHash, run.submittedAtMs) == NameStanding::Taken) {
        added.outcome = RunAdmission::NameTaken;
        return added;
    }
    if (!db.Run(sql::kTicketCounted, {run.ticketId}).rows.empty()) {
        added.outcome = RunAdmission::TicketUsed;
        return added;
    }
    if (!db.Run(sql::kFileCounted, {run.fileHash}).rows.empty()) {
        added.outcome = RunAdmission::FileAlreadyCounted;
        return added;
    }
    const std::string nameKey = NameKey(run.name);
    const SqlResult inserted =
        db.Run(sql::kAddRun, {nameKey, std::int64_t{run.score}, std::int64_t{run.frames},
                              run.seconds, std::int64_t{run.seed}, run.version, run.digest,
                              run.fileHash, run.ticketId, run.submittedAtMs});
    // The new id comes from the RETURNING clause. With no row, at() throws, and the transaction is
    // undone.
    added.id = SqlInt(inserted.rows.at(0).at(0));
    // The ticket may be unknown, unclaimed or already spent. The run is in the table by now, so
    // this refusal relies on the caller's rollback, and added.id then names a run that will not
    // exist.
    if (db.Run(sql::kSpendTicket, {added.id, run.ticketId}).changedRows != 1) {
        added.outcome = RunAdmission::TicketUsed;
        return added;
    }
    db.Run(sql::kAddReplay, {added.id, run.replay});
    // Has to be read before the new score is written to bests; afterwards it would return this run
    // as its own predecessor.
    const SqlResult previous = db.Run(sql::kBestOf, {nameKey});
    if (!previous.rows.empty()) added.previousBest = EntryOf(previous.rows[0], 0);
    // Uses the same strict comparison as the statement below, so the flag and the table agree.
    // With a previous best of 900, a run of 900 changes nothing and one of 901 replaces it. A
    // player's first run is always a new best.
    added.newBest = !added.previousBest || run.score > added.previousBest->score;
    db.Run(sql::kKeepBest, {nameKey, added.id, std::int64_t{run.score}});
    return added;
}

}  // namespace

SqlBoardStore::SqlBoardStore(std::string kind, const std::string& schema,
                             SqlConnectionPool::Opener open)
    : kind(std::move(kind)), pool(std::move(open)) {
    // The pool starts empty, so this borrow opens the first connection, and a database that cannot
    // be opened fails here rather than at the first request. The schema creates only what is
    // absent, so running it at every start leaves existing rows alone.
    auto db = pool.Borrow();
    db->Begin();
    db->Execute(schema);
    db->Commit();
}

// Runs `work` in one transaction on a lent connection: committed when it returns a result
// `keep` accepts, rolled back otherwise or when it throws. A connection that failed
// otherwise than by a conflict is not lent again.
template <typename Work, typename Keep>
auto SqlBoardStore::InTransaction(Work work, Keep keep) {
    auto db = pool.Borrow();
    db->Begin();
    try {
        auto result = work(*db);
        // A refused result is still returned after the rollback, so the caller learns the reason
        // although nothing was stored.
        if (keep(result)) {
            db->Commit();
        } else {
            db->Rollback();
        }
        return result;
    } catch (const SqlConflict&) {
        db->Rollback();
        throw;
    } catch (...) {
        // The rollback can fail as well, for instance on a lost connection. That second error is
        // swallowed so the first one reaches the caller.
        try {
            db->Rollback();
        } catch (...) {
        }
        db.Discard();
        throw;
    }
}

template <typename Work>
auto SqlBoardStore::Reading(Work work) {
    // No transaction is opened, so `work` should only read. Any exception costs the connection,
    // since its state is then unknown.
    auto db = pool.Borrow();
    try {
        return work(*db);
    } catch (...) {
        db.Discard();
        throw;
    }
}

void SqlBoardStore::AddTicket(const StoredTicket& ticket) {
    InTransaction([&](SqlConnection& db) {
        db.Run(sql::kAddTicket,
               {ticket.id, std::int64_t{ticket.seed}, ticket.issuedAtMs, ticket.expiresAtMs});
        // InTransaction stores the result and shows it to `keep`, so `work` must return something
        // even when there is nothing to report.
        return 0;
    });
}

ClaimedTicket SqlBoardStore::ClaimTicket(const std::string& id, std::int64_t nowMs) {
    return InTransaction([&](SqlConnection& db) {
        ClaimedTicket claim;
        // The update decides and the query after it only explains. With expires_at 5000, a claim
        // at 4999 succeeds, while one at 5000 changes no row and is reported as Expired.
        const bool claimed = db.Run(sql::kClaimTicket, {nowMs, id, nowMs}).changedRows == 1;
        const SqlResult found = db.Run(sql::kTicket, {id});
        // An unknown id returns with no ticket filled in and the outcome at its initial value.
        if (found.rows.empty()) return claim;
        const SqlRow& row = found.rows[0];
        claim.ticket = StoredTicket{id, static_cast<std::uint32_t>(SqlInt(row[0])), SqlInt(row[1]),
                                    SqlInt(row[2])};
        // `claimed` has to be tested first: the row was read after the update, so a successful
        // claim shows a claimed_at as well. A ticket both used and past its time counts as
        // AlreadyUsed.
        if (claimed) {
            claim.outcome = TicketClaim::Claimed;
        } else if (!SqlIsNull(row[3])) {
            claim.outcome = TicketClaim::AlreadyUsed;
        } else {
            claim.outcome = TicketClaim::Expired;
        }
        return claim;
    });
}

void SqlBoardStore::ReleaseTicket(const std::string& id) {
    // Releasing an unknown or spent ticket changes no row and is not an error.
    InTransaction([&](SqlConnection& db) { return db.Run(sql::kReleaseTicket, {id}).changedRows; });
}

// Returns how many tickets were deleted. One that expires exactly at beforeMs is kept.
std::int64_t SqlBoardStore::PruneTickets(std::int64_t beforeMs) {
    return InTransaction(
        [&](SqlConnection& db) { return db.Run(sql::kPruneTickets, {beforeMs}).changedRows; });
}

// Only looks, and reserves nothing: a name reported Free can be bound by someone else before the
// caller acts on it.
NameStanding SqlBoardStore::StandingOfName(const std::string& name, const std::string& keyHash) {
    return Reading([&](SqlConnection& db) {
        const SqlResult owner = db.Run(sql::kPlayerKey, {NameKey(name)});
        if (owner.rows.empty()) return NameStanding::Free;
        return SqlText(owner.rows[0][0]) == keyHash ? NameStanding::Yours : NameStanding::Taken;
    });
}

NameStanding SqlBoardStore::BindName(const std::string& name, const std::string& keyHash,
                                     std::int64_t nowMs) {
    try {
        // The transaction has been rolled back by the time a conflict is caught below, so the
        // second look sees the winner's row: Yours if the same key won, otherwise Taken.
        return InTransaction(
            [&](SqlConnection& db) { return BindNameIn(db, name, keyHash, nowMs); });
    } catch (const SqlConflict&) {
        // Another request bound the name between the look and the write: look again.
        return StandingOfName(name, keyHash);
    }
}

AddedRun SqlBoardStore::AddRun(const NewRun& run) {
    // A concurrent submission may take the name, the file or the ticket between this one's
    // checks and its writes; the checks, run again in a fresh transaction, see what it
    // wrote and say which.
    constexpr int kAttempts = 5;
    // The loop has no condition of its own. It ends by returning a result or by passing on the
    // fifth conflict; errors of other kinds leave at once.
    for (int attempt = 1;; ++attempt) {
        try {
            // Nothing of a refused run is kept: what was written before the refusal is rolled back.
            return InTransaction(
                [&](SqlConnection& db) { return AddRunIn(db, run); },
                [](const AddedRun& added) { return added.outcome == RunAdmission::Added; });
        } catch (const SqlConflict&) {
            if (attempt == kAttempts) throw;
        }
    }
}

std::vector<BoardEntry> SqlBoardStore::Top(int count) {
    return Reading([&](SqlConnection& db) {
        std::vector<BoardEntry> entries;
        const SqlResult rows = db.Run(sql::kTop, {std::int64_t{count}});
        // The size before the push gives the rank: 0 entries make rank 1. Two players tied at 900
        // get ranks 1 and 2, not a shared one.
        for (const SqlRow& row : rows.rows)
            entries.push_back(EntryOf(row, static_cast<std::int64_t>(entries.size()) + 1));
        return entries;
    });
}

std::optional<BoardEntry> SqlBoardStore::BestOf(const std::string& name) {
    return Reading([&](SqlConnection& db) -> std::optional<BoardEntry> {
        const SqlResult best = db.Run(sql::kBestOf, {NameKey(name)});
        if (best.rows.empty()) return std::nullopt;
        // Rank 0 means the place was not worked out; the score and run id are valid.
        return EntryOf(best.rows[0], 0);
    });
}

std::int64_t SqlBoardStore::LatestRunId() {
    return Reading(
        [&](SqlConnection& db) { return SqlInt(db.Run(sql::kLatestRun, {}).rows.at(0).at(0)); });
}

std::int64_t SqlBoardStore::RunsAfter(std::int64_t id) {
    // Rows are counted rather than ids subtracted, because a rolled back insert can leave a gap in
    // PostgreSQL's identity values. Runs that were not a best count too.
    return Reading(
        [&](SqlConnection& db) { return SqlInt(db.Run(sql::kRunsAfter, {id}).rows.at(0).at(0)); });
}

std::optional<PlayerRecord> SqlBoardStore::Player(const std::string& name, int latestRuns) {
    return Reading([&](SqlConnection& db) -> std::optional<PlayerRecord> {
        const std::string nameKey = NameKey(name);
        const SqlResult player = db.Run(sql::kPlayerKey, {nameKey});
        // Only an unbound name gives nothing. A name bound without any run gives a record with no
        // best and an empty list.
        if (player.rows.empty()) return std::nullopt;
        PlayerRecord record;
        // The spelling the player registered, which may differ in case from the one asked for.
        record.name = SqlText(player.rows[0][1]);
        const SqlResult best = db.Run(sql::kBestOf, {nameKey});
        if (!best.rows.empty()) record.best = EntryOf(best.rows[0], 0);
        const SqlResult runs = db.Run(sql::kRunsOf, {nameKey, std::int64_t{latestRuns}});
        for (const SqlRow& row : runs.rows) record.latestRuns.push_back(SummaryOf(row));
        return record;
    });
}

std::optional<RunSummary> SqlBoardStore::Run(std::int64_t id) {
    return Reading([&](SqlConnection& db) -> std::optional<RunSummary> {
        const SqlResult rows = db.Run(sql::kRun, {id});
        if (rows.rows.empty()) return std::nullopt;
        return SummaryOf(rows.rows[0]);
    });
}

std::optional<std::vector<unsigned char>> SqlBoardStore::Replay(std::int64_t id) {
    return Reading([&](SqlConnection& db) -> std::optional<std::vector<unsigned char>> {
        const SqlResult rows = db.Run(sql::kReplay, {id});
        if (rows.rows.empty()) return std::nullopt;
        return SqlBytes(rows.rows[0][0]);
    });
}

std::unique_ptr<BoardStore> OpenBoardStore(const std::string& database,
                                           const std::string& dataFolder) {
    // rfind with position 0 can match only at the start, so this is a prefix test. The opener
    // below holds its own copy of the address because the pool calls it long after this function
    // has returned.
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) {
        return std::make_unique<SqlBoardStore>(
            "postgresql",
            Schema("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY", "DOUBLE PRECISION", "BYTEA"),
            [database] { return std::make_unique<PostgresConnection>(database); });
    }
    std::filesystem::path file(database);
    // With the data folder "data", "board.db" becomes "data/board.db"; an absolute path is used as
    // given.
    if (file.is_relative()) file = std::filesystem::path(dataFolder) / file;
    return std::make_unique<SqlBoardStore>(
        "sqlite", Schema("INTEGER PRIMARY KEY", "REAL", "BLOB"),
        [path = file.string()] { return std::make_unique<SqliteConnection>(path); });
}
