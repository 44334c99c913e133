// What the board does for each request, between the HTTP layer and the store: tickets,
// submissions judged by the honesty rules on the verifier's report, names bound to keys.
// Refusals carry the HTTP status and a reason a player can read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BoardRanking.hpp"
#include "BoardStore.hpp"
#include "HonestyRules.hpp"
#include "RateLimiter.hpp"
#include "ReplayVerifier.hpp"

struct BoardSettings {
    RankedRunPolicy policy;
    // A ticket unused this long is void: the longest run a player plausibly plays in one
    // sitting, pauses included.
    std::int64_t ticketLifetimeMs = std::int64_t{6} * 3600 * 1000;
    RateLimit tickets{30.0, 10.0};
    RateLimit submissions{30.0, 10.0};
    RateLimit names{10.0, 5.0};
};

struct Refusal {
    int status = 400;
    std::string reason;
    int retryAfterSeconds = 0;  // for 429 and 503
};

template <typename T>
struct Outcome {
    std::optional<T> value;
    Refusal refusal;  // meaningful when value is empty

    static Outcome Ok(T v) { return Outcome{std::move(v), {}}; }
    static Outcome No(int status, std::string reason, int retryAfter = 0) {
        return Outcome{std::nullopt, Refusal{status, std::move(reason), retryAfter}};
    }
};

struct Submission {
    std::string ticketId;
    std::string name;
    std::string key;
    std::vector<unsigned char> replay;
    std::string address;
    std::int64_t arrivedAtMs = 0;  // read when the request arrived, before the upload
};

struct CountedRun {
    std::int64_t id = 0;
    std::int64_t rank = 0;
    std::int32_t score = 0;
};

class BoardService {
public:
    using MsClock = std::function<std::int64_t()>;

    // The service only points at the store and the verifier: main (or a test) owns them and
    // keeps them alive while the service runs.
    BoardService(BoardStore& store, ReplayVerifier& verifier, BoardSettings settings,
                 MsClock clock);

    std::int64_t Now() const { return clock(); }
    const BoardSettings& Settings() const { return settings; }
    BoardStore& Store() { return store; }
    BoardRanking& Ranking() { return ranking; }

    Outcome<StoredTicket> IssueTicket(const std::string& address);
    // The checks a submission passes before its upload is read: the address's limit and
    // the name's owner. None when it may go on.
    std::optional<Refusal> CheckBeforeUpload(const std::string& address, const std::string& name,
                                             const std::string& key);
    Outcome<CountedRun> Submit(const Submission& submission);
    Outcome<NameStanding> ClaimName(const std::string& address, const std::string& name,
                                    const std::string& key);
    // Drops tickets long expired and never used; returns how many.
    std::int64_t PruneTickets();

private:
    Outcome<CountedRun> Keep(const Submission& submission, const ReplayReport& report);

    BoardStore& store;
    ReplayVerifier& verifier;
    BoardSettings settings;
    MsClock clock;
    BoardRanking ranking;
    RateLimiter ticketLimiter;
    RateLimiter submissionLimiter;
    RateLimiter nameLimiter;
};
