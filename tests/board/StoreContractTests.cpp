// What every store promises the board, run against SQLite always and against PostgreSQL
// when VELKORA_BOARD_TEST_POSTGRES names a server (tests/board/with_postgres.sh starts one):
// tickets claimed once, bests in order with ties to the earlier run, refused runs leaving
// nothing behind, and concurrent writers that never count a ticket twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "BoardTestSupport.hpp"
#include "RequestParsing.hpp"
#include "Secrets.hpp"
#include "SqlBoardStore.hpp"

namespace {

constexpr std::int64_t kNow = 1'800'000'000'000;
// One hour in milliseconds, the unit of all the store's times.
constexpr std::int64_t kHour = 3'600'000;

// The parameter names the kind of store, and every TEST_P below runs once for each. The fixture is
// built anew for each run, so no test sees another's rows.
class StoreContract : public ::testing::TestWithParam<std::string> {
protected:
    // SQLite gets a new file in the test's own folder, while the PostgreSQL server is shared and
    // has to be emptied first. Skipping leaves `store` null, which does no harm because GoogleTest
    // does not run the body of a test skipped in SetUp.
    void SetUp() override {
        if (GetParam() == "postgresql") {
            const std::string address = EmptiedTestPostgres();
            if (address.empty()) GTEST_SKIP() << "no PostgreSQL: run through with_postgres.sh";
            store = OpenBoardStore(address, "");
        } else {
            store = OpenBoardStore("board.sqlite", folder.Path().string());
        }
    }

    // Hands out a ticket already claimed, one minute after issue and well within its six hours, as
    // it would be when a run is submitted. Tests of AddRun can then go straight to it.
    std::string Ticket(std::int64_t issuedAt = kNow) {
        const std::string id = NewTicketId();
        store->AddTicket(StoredTicket{id, 7, issuedAt, issuedAt + 6 * kHour});
        EXPECT_EQ(store->ClaimTicket(id, issuedAt + 60'000).outcome, TicketClaim::Claimed);
        return id;
    }

    // Prepares a run without storing it, so a test can spoil a field first. The key hash uses the
    // folded name: "Ace" and "ACE" belong to one owner unless a test passes another key. Each call
    // claims a new ticket, and the file hash is made from its id, so two runs don't clash by
    // accident.
    NewRun Run(const std::string& name, std::int32_t score, const std::string& key = "key-of-") {
        NewRun run;
        run.ticketId = Ticket();
        run.name = name;
        run.keyHash = Sha256Hex(key + NameKey(name));
        run.score = score;
        run.frames = 3600;
        run.seconds = 60.5;
        run.seed = 7;
        run.version = kBoardVersion;
        run.digest = "0123456789abcdef";
        // These bytes are awkward for SQL text: a zero, 0xff, a single quote and a backslash. The
        // last one varies with the score; 500 gives 0xf4.
        run.replay = {0x00, 0xff, 0x27, 0x5c, static_cast<unsigned char>(score & 0xff)};
        run.fileHash = Sha256Hex(run.ticketId);
        run.submittedAtMs = kNow + 61'000;
        return run;
    }

    AddedRun Add(const std::string& name, std::int32_t score) {
        return store->AddRun(Run(name, score));
    }

    // Members are destroyed in reverse order, so the store goes before the folder that holds its
    // SQLite file. Keep them in this order.
    PrivateFolder folder;
    std::unique_ptr<BoardStore> store;
};

// Covers a ticket's whole life: claimed, refused a second time, released, claimed again, and in
// the end pruned.
TEST_P(StoreContract, ATicketIsClaimedOnceAndNeverAfterItExpires) {
    store->AddTicket(StoredTicket{"a", 42, kNow, kNow + kHour});
    const ClaimedTicket first = store->ClaimTicket("a", kNow + 1000);
    EXPECT_EQ(first.outcome, TicketClaim::Claimed);
    EXPECT_EQ(first.ticket.seed, 42u);
    EXPECT_EQ(first.ticket.issuedAtMs, kNow);
    EXPECT_EQ(store->ClaimTicket("a", kNow + 2000).outcome, TicketClaim::AlreadyUsed);
    // A release makes the ticket claimable again, so a submission that fails after its claim need
    // not cost the player the ticket.
    store->ReleaseTicket("a");
    EXPECT_EQ(store->ClaimTicket("a", kNow + 3000).outcome, TicketClaim::Claimed);
    EXPECT_EQ(store->ClaimTicket("nothing", kNow).outcome, TicketClaim::Unknown);

    store->AddTicket(StoredTicket{"b", 43, kNow, kNow + kHour});
    // The expiry time itself is already too late: a ticket can be claimed up to one millisecond
    // before it.
    EXPECT_EQ(store->ClaimTicket("b", kNow + kHour).outcome, TicketClaim::Expired);
    EXPECT_EQ(store->PruneTickets(kNow + kHour + 1), 2) << "both expired and neither counted a run";
    // The time asked about is before the expiry, so Unknown rather than Expired proves that the
    // row is gone.
    EXPECT_EQ(store->ClaimTicket("b", kNow).outcome, TicketClaim::Unknown);
}

TEST_P(StoreContract, TheBoardListsEachPlayersBestWithTiesToTheEarlierRun) {
    // Zero stands for a store without runs.
    EXPECT_EQ(store->LatestRunId(), 0);
    const AddedRun first = Add("ACE", 500);
    EXPECT_TRUE(first.newBest);
    EXPECT_FALSE(first.previousBest);
    Add("BOLT", 700);
    Add("CAT", 500);
    // The 800 replaces ACE's 500. The earlier best is handed back, so a caller can move the
    // player's entry without another search.
    const AddedRun better = Add("ACE", 800);
    EXPECT_TRUE(better.newBest);
    ASSERT_TRUE(better.previousBest);
    EXPECT_EQ(better.previousBest->runId, first.id);
    const AddedRun worse = Add("ACE", 100);
    EXPECT_FALSE(worse.newBest);
    // The weaker run of 100 is stored too, although it changes nobody's place, so the latest id
    // moves on even when the order does not.
    EXPECT_EQ(store->LatestRunId(), worse.id);

    // Five runs are stored but three entries come back, one for each player: ACE with 800, BOLT
    // with 700 and CAT with 500.
    const std::vector<BoardEntry> top = store->Top(10);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].name, "ACE");
    EXPECT_EQ(top[0].score, 800);
    EXPECT_EQ(top[0].runId, better.id);
    EXPECT_EQ(top[1].name, "BOLT");
    EXPECT_EQ(top[2].name, "CAT") << "a tie ranks below the run that got there first";
    for (std::size_t i = 0; i < top.size(); ++i)
        EXPECT_EQ(top[i].rank, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(store->Top(2).size(), 2u);
    ASSERT_TRUE(store->BestOf("ace"));
    EXPECT_EQ(store->BestOf("ace")->runId, better.id);
    EXPECT_FALSE(store->BestOf("NOBODY"));
}

// Breaks one rule at a time (the name's owner, the ticket, the file) and then checks that the
// refused runs left neither an entry nor a name.
TEST_P(StoreContract, ARefusedRunLeavesNothingBehind) {
    const NewRun first = Run("ACE", 500, "owner");
    ASSERT_EQ(store->AddRun(first).outcome, RunAdmission::Added);

    // The name folds to the same ACE but comes with another key, so the higher score of 900 must
    // not get in.
    NewRun impostor = Run("ace", 900, "someone else");
    EXPECT_EQ(store->AddRun(impostor).outcome, RunAdmission::NameTaken);
    // Name, key and file hash are all new here, leaving the spent ticket as the one ground for
    // refusal.
    NewRun reusedTicket = Run("BOLT", 600);
    reusedTicket.ticketId = first.ticketId;
    EXPECT_EQ(store->AddRun(reusedTicket).outcome, RunAdmission::TicketUsed);
    NewRun sameFile = Run("CAT", 700);
    sameFile.fileHash = first.fileHash;
    EXPECT_EQ(store->AddRun(sameFile).outcome, RunAdmission::FileAlreadyCounted);

    EXPECT_EQ(store->Top(10).size(), 1u);
    EXPECT_FALSE(store->Player("BOLT", 5)) << "the refused run bound no name";
    // Checked with the key of the refused run itself: Free, and not Yours, shows that the name was
    // not bound along the way.
    EXPECT_EQ(store->StandingOfName("BOLT", reusedTicket.keyHash), NameStanding::Free);
    // The impostor's ticket was not spent by the refusal: the rightful run can still use it.
    impostor.name = "DAWN";
    // Only the name has changed. Ticket and file hash are those of the refused attempt, so this
    // would fail if the refusal had recorded either.
    EXPECT_EQ(store->AddRun(impostor).outcome, RunAdmission::Added);
}

// The player is first stored as "Ace" and then asked for as "ace", "ACE" and "aCe". All reach the
// same record, and the first spelling is the one shown.
TEST_P(StoreContract, APlayersPageHoldsTheirBestRankAndLatestRuns) {
    Add("BOLT", 900);
    const NewRun run = Run("Ace", 500);
    const AddedRun first = store->AddRun(run);
    const AddedRun second = Add("ACE", 300);
    EXPECT_EQ(store->StandingOfName("ace", run.keyHash), NameStanding::Yours);
    EXPECT_EQ(store->StandingOfName("ACE", Sha256Hex("another")), NameStanding::Taken);

    const std::optional<PlayerRecord> player = store->Player("aCe", 10);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->name, "Ace") << "shown as first spelled";
    ASSERT_TRUE(player->best);
    EXPECT_EQ(player->best->score, 500);
    // The latest runs come newest first, so the weaker 300 stands before the best of 500.
    ASSERT_EQ(player->latestRuns.size(), 2u);
    EXPECT_EQ(player->latestRuns[0].id, second.id);
    EXPECT_EQ(player->latestRuns[1].id, first.id);

    const std::optional<RunSummary> summary = store->Run(first.id);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->name, "Ace");
    EXPECT_EQ(summary->score, 500);
    EXPECT_EQ(summary->frames, 3600);
    EXPECT_DOUBLE_EQ(summary->seconds, 60.5);
    EXPECT_EQ(summary->digest, "0123456789abcdef");
    EXPECT_EQ(summary->submittedAtMs, run.submittedAtMs);
    EXPECT_EQ(store->Replay(first.id), run.replay) << "every byte back, the zero and the quote too";
    EXPECT_FALSE(store->Replay(first.id + 100));
    // BindName reports how the name stood before the call. Free therefore means this call bound
    // it; the same key then gets Yours and a different one Taken.
    EXPECT_EQ(store->BindName("NEWBIE", Sha256Hex("k"), kNow), NameStanding::Free);
    EXPECT_EQ(store->BindName("newbie", Sha256Hex("k"), kNow), NameStanding::Yours);
    EXPECT_EQ(store->BindName("NEWBIE", Sha256Hex("x"), kNow), NameStanding::Taken);
    ASSERT_TRUE(store->Player("NEWBIE", 10));
    // A bound name is a player even without a run, so the record exists and its best is empty.
    EXPECT_FALSE(store->Player("NEWBIE", 10)->best);
}

// Eight threads submit the same run at once. The store has to check and spend the ticket as one
// step, or two writers could both find it unused.
TEST_P(StoreContract, ConcurrentSubmissionsOfOneTicketCountOnce) {
    const NewRun run = Run("ACE", 500);
    constexpr int kWriters = 8;
    // Sized before the threads start, so each writes to its own slot and no lock is needed.
    // Growing the vector meanwhile would move the slots under them.
    std::vector<AddedRun> results(kWriters);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.emplace_back([&, i] {
            NewRun mine = run;
            // Each writer brings a different file, so a loser is refused for the ticket and not
            // for a file already counted.
            mine.fileHash = Sha256Hex("file " + std::to_string(i));
            results[static_cast<std::size_t>(i)] = store->AddRun(mine);
        });
    }
    // All writers must be done before the results are read.
    for (std::thread& writer : writers) writer.join();
    int added = 0;
    for (const AddedRun& result : results) {
        if (result.outcome == RunAdmission::Added)
            ++added;
        else
            EXPECT_EQ(result.outcome, RunAdmission::TicketUsed);
    }
    EXPECT_EQ(added, 1);
    ASSERT_TRUE(store->Player("ACE", 20));
    // The player's page is checked as well as the return values, so a second run stored in spite
    // of a TicketUsed answer would show up.
    EXPECT_EQ(store->Player("ACE", 20)->latestRuns.size(), 1u);
}

// The parameter also becomes the end of the test's name, where GoogleTest allows only letters,
// digits and underscores. SetUp compares against "postgresql", so change the two together.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
