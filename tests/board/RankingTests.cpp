// The board's order in memory, on a real SQLite store: ranks and the entries around a
// player agree with the store's order, this board's own runs show at once, and another
// board's runs in a shared store show once the order is refreshed.
#include <gtest/gtest.h>

#include "BoardRanking.hpp"
#include "BoardTestSupport.hpp"
#include "RequestParsing.hpp"
#include "Secrets.hpp"
#include "SqlBoardStore.hpp"

namespace {

constexpr std::int64_t kStart = 1'800'000'000'000;

class Ranking : public ::testing::Test {
protected:
    // Adds a run as the service does, telling `ranking` (if any) about a new best.
    AddedRun Add(const std::string& name, std::int32_t score, BoardRanking* ranking = nullptr) {
        NewRun run;
        run.ticketId = NewTicketId();
        store->AddTicket(StoredTicket{run.ticketId, 1, kStart, kStart + 1'000'000});
        store->ClaimTicket(run.ticketId, kStart);
        run.name = name;
        run.keyHash = Sha256Hex(NameKey(name));
        run.score = score;
        run.version = kBoardVersion;
        run.fileHash = Sha256Hex(run.ticketId);
        run.replay = {1};
        const AddedRun added = store->AddRun(run);
        if (ranking)
            ranking->Counted(added.id, added.newBest ? store->BestOf(name) : std::nullopt,
                             added.previousBest);
        return added;
    }
    std::vector<std::string> Names(const std::vector<BoardEntry>& entries) {
        std::vector<std::string> names;
        for (const BoardEntry& entry : entries)
            names.push_back(entry.name + "#" + std::to_string(entry.rank));
        return names;
    }

    PrivateFolder folder;
    std::unique_ptr<BoardStore> store = OpenBoardStore("board.sqlite", folder.Path().string());
    std::int64_t now = kStart;
};

TEST_F(Ranking, RanksAndNeighboursFollowTheBoardsOrder) {
    for (int i = 0; i < 12; ++i) Add("P" + std::to_string(100 + i), 1000 - 10 * i);
    Add("TIE", 950);  // ties with P105, which came first
    BoardRanking ranking(*store, [this] { return now; });
    EXPECT_EQ(Names(ranking.Top(3)), (std::vector<std::string>{"P100#1", "P101#2", "P102#3"}));
    EXPECT_EQ(Names(ranking.Around("tie", 2)),
              (std::vector<std::string>{"P104#5", "P105#6", "TIE#7", "P106#8", "P107#9"}));
    EXPECT_EQ(Names(ranking.Around("P100", 2)),
              (std::vector<std::string>{"P100#1", "P101#2", "P102#3"}));
    EXPECT_EQ(Names(ranking.Around("P111", 1)), (std::vector<std::string>{"P110#12", "P111#13"}));
    EXPECT_TRUE(ranking.Around("NOBODY", 2).empty());
    // A player's weaker run stands where its score would among the others.
    const AddedRun weaker = Add("P100", 975, &ranking);
    EXPECT_EQ(ranking.RankOf("P100", 975, weaker.id), 3);
    EXPECT_EQ(ranking.RankOf("P100", 1000, store->BestOf("P100")->runId), 1);
}

TEST_F(Ranking, ThisBoardsRunsShowAtOnceAndAnotherBoardsAfterARefresh) {
    Add("ACE", 500);
    Add("BOLT", 400);
    BoardRanking ranking(
        *store, [this] { return now; }, 2000);
    const AddedRun ours = Add("BOLT", 900, &ranking);
    EXPECT_EQ(Names(ranking.Top(5)), (std::vector<std::string>{"BOLT#1", "ACE#2"}));
    EXPECT_EQ(ranking.RankOf("BOLT", 900, ours.id), 1);

    Add("CAT", 700);  // written by another board sharing the store: no Counted here
    EXPECT_EQ(Names(ranking.Top(5)), (std::vector<std::string>{"BOLT#1", "ACE#2"}));
    EXPECT_EQ(Names(ranking.Around("CAT", 1)),
              (std::vector<std::string>{"BOLT#1", "CAT#2", "ACE#3"}))
        << "the player's own best comes from the store even before the order has it";
    now += 2000;
    EXPECT_EQ(Names(ranking.Top(5)), (std::vector<std::string>{"BOLT#1", "CAT#2", "ACE#3"}));
}

}  // namespace
