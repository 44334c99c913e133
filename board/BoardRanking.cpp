/*
 * Answers rank questions from a sorted list in memory instead of sorting in the store on each
 * request. The list is never changed once published: Counted and the refresh build a new one and
 * swap the shared pointer under the mutex, so a reader goes on with the list it took. Reads go
 * through Current, which first checks, at most once per `refreshMs`, whether runs were stored that
 * this object did not count itself. Only then is the whole list read again.
 */
#include "BoardRanking.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "RequestParsing.hpp"

// Higher scores first; among equal scores the run that got there first.
bool BoardRanking::Before(const Slot& a, const Slot& b) {
    // Since the runId breaks ties, two different runs never compare equal: with 500 points each,
    // run 7 stands before run 9. PositionOf and Holds need that to find one exact slot.
    return a.score > b.score || (a.score == b.score && a.runId < b.runId);
}

// The number of slots ahead of `slot`, which is also where it would be inserted. `order` must be
// sorted by Before.
std::size_t BoardRanking::PositionOf(const Order& order, const Slot& slot) {
    return static_cast<std::size_t>(std::lower_bound(order.begin(), order.end(), slot, Before) -
                                    order.begin());
}

bool BoardRanking::Holds(const Order& order, const Slot& slot) {
    const std::size_t at = PositionOf(order, slot);
    return at < order.size() && order[at].runId == slot.runId;
}

BoardRanking::Slot BoardRanking::SlotOf(const BoardEntry& entry) {
    Slot slot;
    slot.score = entry.score;
    slot.runId = entry.runId;
    // The copy stops one byte short of the array and writes no terminator. Ranked reads the name
    // back as a C string, so the closing zero has to come from Slot's initial value.
    std::memcpy(slot.name.data(), entry.name.data(),
                std::min(entry.name.size(), slot.name.size() - 1));
    return slot;
}

// Keeps the entries in the order given, so the store has to deliver them as Before would sort
// them, or the binary searches fail.
BoardRanking::Order BoardRanking::OrderOf(const std::vector<BoardEntry>& entries) {
    Order order;
    order.reserve(entries.size());
    for (const BoardEntry& entry : entries) order.push_back(SlotOf(entry));
    return order;
}

BoardEntry BoardRanking::Ranked(const Slot& slot, std::size_t position) {
    return BoardEntry{static_cast<std::int64_t>(position) + 1, slot.name.data(), slot.score,
                      slot.runId};
}

BoardRanking::BoardRanking(BoardStore& store, MsClock clock, std::int64_t refreshMs)
    : store(store), clock(std::move(clock)), refreshMs(refreshMs) {
    // Read before the list, so a run stored between the two calls counts as new at the next check
    // and at worst causes one more reading. The other way round it could be missed.
    builtFromRunId = store.LatestRunId();
    order = std::make_shared<const Order>(OrderOf(store.Top(std::numeric_limits<int>::max())));
    // Plain `clock` would name the parameter, which has been moved from.
    builtAtMs = this->clock();
}

std::vector<BoardEntry> BoardRanking::Top(int count) {
    const std::shared_ptr<const Order> current = Current();
    std::vector<BoardEntry> top;
    for (std::size_t i = 0; i < current->size() && i < static_cast<std::size_t>(count); ++i)
        top.push_back(Ranked((*current)[i], i));
    return top;
}

std::vector<BoardEntry> BoardRanking::Around(const std::string& name, int count) {
    const std::optional<BoardEntry> best = store.BestOf(name);
    if (!best) return {};
    const std::shared_ptr<const Order> current = Current();
    const Order& all = *current;
    const std::string key = NameKey(name);
    // The player's best as the store has it now, even if this order has not caught up.
    const Slot own = SlotOf(*best);
    const std::size_t at = PositionOf(all, own);
    std::vector<BoardEntry> entries;
    // The comparison keeps the unsigned subtraction from wrapping: with count 5, position 9 starts
    // at 4 and position 2 starts at 0.
    for (std::size_t i = at > static_cast<std::size_t>(count) ? at - count : 0; i < at; ++i)
        entries.push_back(Ranked(all[i], i));
    entries.push_back(Ranked(own, at));
    std::size_t below = at + (Holds(all, own) ? 1 : 0);
    for (int taken = 0; below < all.size() && taken < count; ++below) {
        if (NameKey(all[below].name.data()) == key) continue;  // an older best not yet replaced
        // Ranks are counted from the entries taken, not from `below`, so a skipped older best
        // leaves no gap: with the player at position 3, rank 4, the next entry gets rank 5.
        entries.push_back(Ranked(all[below], at + 1 + static_cast<std::size_t>(taken++)));
    }
    return entries;
}

std::int64_t BoardRanking::RankOf(const std::string& name, std::int32_t score, std::int64_t runId) {
    const std::shared_ptr<const Order> current = Current();
    const Slot run = SlotOf(BoardEntry{0, name, score, runId});
    std::size_t above = PositionOf(*current, run);
    // The player's own best, when above this run, is not another player's.
    const std::optional<BoardEntry> best = store.BestOf(name);
    // With four slots above the run, one of them the player's own better run, three others remain
    // and the rank is 4. Holds is asked because the store's best may not be in this list yet, and
    // then PositionOf did not count it.
    if (best && best->runId != runId && Before(SlotOf(*best), run) &&
        Holds(*current, SlotOf(*best)))
        --above;
    return static_cast<std::int64_t>(above) + 1;
}

void BoardRanking::Counted(std::int64_t runId, const std::optional<BoardEntry>& best,
                           const std::optional<BoardEntry>& previous) {
    std::lock_guard<std::mutex> lock(mutex);
    if (runId > builtFromRunId) ++ownRunsSinceBuilt;
    if (!best) return;
    order = std::make_shared<const Order>(WithBest(*order, *best, previous));
    // The refresh may have read the store before this run was in it, so the change is kept to be
    // applied to the new list too.
    if (rebuilding) countedMeanwhile.emplace_back(*best, previous);
}

BoardRanking::Order BoardRanking::WithBest(const Order& order, const BoardEntry& best,
                                           const std::optional<BoardEntry>& previous) {
    Order updated;
    updated.reserve(order.size() + 1);
    updated = order;
    if (previous && Holds(updated, SlotOf(*previous)))
        updated.erase(updated.begin() +
                      static_cast<std::ptrdiff_t>(PositionOf(updated, SlotOf(*previous))));
    const Slot slot = SlotOf(best);
    // A list just read from the store may already contain this run; the check keeps a repeated
    // change from adding it twice.
    if (!Holds(updated, slot))
        updated.insert(updated.begin() + static_cast<std::ptrdiff_t>(PositionOf(updated, slot)),
                       slot);
    return updated;
}

std::int64_t BoardRanking::OwnRuns() {
    std::lock_guard<std::mutex> lock(mutex);
    return ownRunsSinceBuilt;
}

std::shared_ptr<const BoardRanking::Order> BoardRanking::Current() {
    // Called before the lock is taken, because it locks the same non-recursive mutex.
    RefreshIfDue();
    std::lock_guard<std::mutex> lock(mutex);
    return order;
}

// One reader at a time reads the store again, the others go on with the order they have.
void BoardRanking::RefreshIfDue() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (rebuilding || clock() - builtAtMs < refreshMs) return;
        // Keeps other readers out of the refresh while the mutex is released, so the store is read
        // without holding up Counted or Current.
        rebuilding = true;
        builtAtMs = clock();
    }
    std::int64_t latest = builtFromRunId;
    std::shared_ptr<Order> fresh;
    try {
        // Own runs first: each was committed before the store is asked what came after.
        const std::int64_t own = OwnRuns();
        latest = store.LatestRunId();
        // With 2 own runs counted, 2 runs after `builtFromRunId` mean the list is up to date,
        // while 3 mean another writer. An own run stored but not yet counted also makes them
        // differ, which only costs an extra reading.
        const bool othersWrote = latest != builtFromRunId && store.RunsAfter(builtFromRunId) != own;
        if (othersWrote)
            fresh = std::make_shared<Order>(OrderOf(store.Top(std::numeric_limits<int>::max())));
    } catch (...) {
        // The store failed this once: the order stays as it was, and the next read tries again.
        std::lock_guard<std::mutex> lock(mutex);
        // Nothing is lost here: Counted has already put these changes into `order`.
        countedMeanwhile.clear();
        rebuilding = false;
        throw;
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (fresh) {
        for (const auto& [best, previous] : countedMeanwhile)
            *fresh = WithBest(*fresh, best, previous);
        order = std::move(fresh);
    }
    // Runs added after `latest` was read still count as this board's own for the next look.
    builtFromRunId = latest;
    ownRunsSinceBuilt = 0;
    countedMeanwhile.clear();
    rebuilding = false;
}
