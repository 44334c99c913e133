// Where the board keeps its tickets, players and runs: one interface, one implementation per
// database (SQLite in the data folder, PostgreSQL shared by several board processes), both
// run by the same tests. Every write is one transaction; a crash leaves each whole or absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct StoredTicket {
    std::string id;
    std::uint32_t seed = 0;
    std::int64_t issuedAtMs = 0;
    std::int64_t expiresAtMs = 0;
};

// A ticket is claimed by the first submission that reaches verification; from then on it
// counts for nothing else, whatever the verdict.
enum class TicketClaim { Claimed, Unknown, AlreadyUsed, Expired };

struct ClaimedTicket {
    TicketClaim outcome = TicketClaim::Unknown;
    StoredTicket ticket;  // filled when claimed
};

enum class NameStanding { Free, Yours, Taken };

// A verified run that counts, as the board keeps it.
struct NewRun {
    std::string ticketId;
    std::string name;     // as the player spells it
    std::string keyHash;  // SHA-256 of the player's key
    std::int32_t score = 0;
    std::int32_t frames = 0;
    double seconds = 0.0;
    std::uint32_t seed = 0;
    std::string version;
    std::string digest;    // the end state's digest, from the verifier
    std::string fileHash;  // SHA-256 of the replay file: one file counts once
    std::vector<unsigned char> replay;
    std::int64_t submittedAtMs = 0;
};

enum class RunAdmission { Added, NameTaken, TicketUsed, FileAlreadyCounted };

// One line of the board: a player's best run.
struct BoardEntry {
    std::int64_t rank = 0;  // 1 is the top; 0 where the store does not count it
    std::string name;
    std::int32_t score = 0;
    std::int64_t runId = 0;
};

struct AddedRun {
    RunAdmission outcome = RunAdmission::Added;
    std::int64_t id = 0;
    // The player's best before this run, when this run replaced it as their best.
    bool newBest = false;
    std::optional<BoardEntry> previousBest;
};

struct RunSummary {
    std::int64_t id = 0;
    std::string name;
    std::int32_t score = 0;
    std::int32_t frames = 0;
    double seconds = 0.0;
    std::uint32_t seed = 0;
    std::string version;
    std::string digest;
    std::int64_t submittedAtMs = 0;
};

struct PlayerRecord {
    std::string name;
    std::optional<BoardEntry> best;      // none before the player's first counted run
    std::vector<RunSummary> latestRuns;  // newest first
};

class BoardStore {
public:
    virtual ~BoardStore() = default;

    // "sqlite" or "postgresql", for health and the log.
    virtual std::string Kind() const = 0;

    virtual void AddTicket(const StoredTicket& ticket) = 0;
    virtual ClaimedTicket ClaimTicket(const std::string& id, std::int64_t nowMs) = 0;
    // Gives a claimed ticket back when its run could not be verified through no fault of
    // the player's (no verifier could be started).
    virtual void ReleaseTicket(const std::string& id) = 0;
    // Drops tickets that expired before `beforeMs` and never counted a run.
    virtual std::int64_t PruneTickets(std::int64_t beforeMs) = 0;

    virtual NameStanding StandingOfName(const std::string& name, const std::string& keyHash) = 0;
    // Binds a free name to the key; says whose it is otherwise.
    virtual NameStanding BindName(const std::string& name, const std::string& keyHash,
                                  std::int64_t nowMs) = 0;

    // Binds the name if it is free, spends the ticket and keeps the run, all or nothing.
    virtual AddedRun AddRun(const NewRun& run) = 0;

    // The players' bests, best first, ranked; ties go to the earlier run.
    virtual std::vector<BoardEntry> Top(int count) = 0;
    // The player's best run (rank left 0: BoardRanking counts ranks).
    virtual std::optional<BoardEntry> BestOf(const std::string& name) = 0;
    // The newest run's number, 0 with none: tells a reader whether anything was added.
    virtual std::int64_t LatestRunId() = 0;
    // How many runs came after run `id`.
    virtual std::int64_t RunsAfter(std::int64_t id) = 0;
    // The player's best (rank left 0) and latest runs.
    virtual std::optional<PlayerRecord> Player(const std::string& name, int latestRuns) = 0;
    virtual std::optional<RunSummary> Run(std::int64_t id) = 0;
    virtual std::optional<std::vector<unsigned char>> Replay(std::int64_t id) = 0;
};
