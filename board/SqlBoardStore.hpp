// The board's store written once in SQL for both databases: each query a prepared
// statement, each write one transaction, each board entry a player's best run. The rank of
// a score is counted from the index of players' bests, so reads never wait for a writer.
#pragma once

#include <memory>
#include <string>

#include "BoardStore.hpp"
#include "SqlConnection.hpp"

class SqlBoardStore final : public BoardStore {
public:
    // `schema` creates the tables when absent, in the database's own words.
    SqlBoardStore(std::string kind, const std::string& schema, SqlConnectionPool::Opener open);

    std::string Kind() const override { return kind; }
    void AddTicket(const StoredTicket& ticket) override;
    ClaimedTicket ClaimTicket(const std::string& id, std::int64_t nowMs) override;
    void ReleaseTicket(const std::string& id) override;
    std::int64_t PruneTickets(std::int64_t beforeMs) override;
    NameStanding StandingOfName(const std::string& name, const std::string& keyHash) override;
    NameStanding BindName(const std::string& name, const std::string& keyHash,
                          std::int64_t nowMs) override;
    AddedRun AddRun(const NewRun& run) override;
    std::vector<BoardEntry> Top(int count) override;
    std::optional<BoardEntry> BestOf(const std::string& name) override;
    std::int64_t LatestRunId() override;
    std::int64_t RunsAfter(std::int64_t id) override;
    std::optional<PlayerRecord> Player(const std::string& name, int latestRuns) override;
    std::optional<RunSummary> Run(std::int64_t id) override;
    std::optional<std::vector<unsigned char>> Replay(std::int64_t id) override;

private:
    struct KeepAlways {
        template <typename T>
        bool operator()(const T&) const {
            return true;
        }
    };
    template <typename Work, typename Keep = KeepAlways>
    auto InTransaction(Work work, Keep keep = KeepAlways{});
    template <typename Work>
    auto Reading(Work work);

    std::string kind;
    SqlConnectionPool pool;
};

// The store for a board: PostgreSQL when `database` is a postgresql:// address, else the
// SQLite file `database` (a bare name lives in `dataFolder`). Throws StoreError.
std::unique_ptr<BoardStore> OpenBoardStore(const std::string& database,
                                           const std::string& dataFolder);
