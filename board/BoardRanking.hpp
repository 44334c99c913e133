// The board's order, every player's best from first to last, kept in memory so that the
// top 10 and a player's rank are read in microseconds however many runs are stored.
// Runs this board adds go in at once; runs other boards add to a shared store arrive
// with the next refresh, which reads the whole order again when another board wrote.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BoardStore.hpp"

class BoardRanking {
public:
    using MsClock = std::function<std::int64_t()>;

    // `store` (owned by whoever owns the service) outlives the ranking.
    BoardRanking(BoardStore& store, MsClock clock, std::int64_t refreshMs = 2000);

    std::vector<BoardEntry> Top(int count);
    // The `count` entries above the player's best, theirs, and the `count` below; empty
    // when the player has no best.
    std::vector<BoardEntry> Around(const std::string& name, int count);
    // Where a run of the player's stands among the other players' bests (1 is the top).
    std::int64_t RankOf(const std::string& name, std::int32_t score, std::int64_t runId);
    // A run this board just added; `best` when it became its player's best (replacing
    // `previous`).
    void Counted(std::int64_t runId, const std::optional<BoardEntry>& best,
                 const std::optional<BoardEntry>& previous);

private:
    // An entry as the order keeps it: plain bytes, so that putting a run in copies the
    // order with one memcpy, not one string at a time.
    struct Slot {
        std::int32_t score = 0;
        std::int64_t runId = 0;
        std::array<char, 16> name{};  // names have at most 12 characters
    };
    using Order = std::vector<Slot>;  // best first; ranks are positions

    std::shared_ptr<const Order> Current();
    std::int64_t OwnRuns();
    void RefreshIfDue();
    static Order WithBest(const Order& order, const BoardEntry& best,
                          const std::optional<BoardEntry>& previous);
    static Slot SlotOf(const BoardEntry& entry);
    static Order OrderOf(const std::vector<BoardEntry>& entries);
    static BoardEntry Ranked(const Slot& slot, std::size_t position);
    static bool Before(const Slot& a, const Slot& b);
    static std::size_t PositionOf(const Order& order, const Slot& slot);
    static bool Holds(const Order& order, const Slot& slot);

    BoardStore& store;
    MsClock clock;
    std::int64_t refreshMs;
    std::mutex mutex;  // guards the fields below
    std::shared_ptr<const Order> order;
    std::int64_t builtAtMs = 0;
    std::int64_t builtFromRunId = -1;
    bool rebuilding = false;
    // Runs this board added since the order was read: when the store holds no others, the
    // order is already up to date and is not read again.
    std::int64_t ownRunsSinceBuilt = 0;
    // Bests counted while a rebuild reads the store: put in again once it is done.
    std::vector<std::pair<BoardEntry, std::optional<BoardEntry>>> countedMeanwhile;
};
