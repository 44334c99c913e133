/*
 * Answers each request with a value or a refusal carrying an HTTP status, keeping tickets, names
 * and runs in the store and places in the in-memory ranking. A ranked run starts with a ticket
 * that fixes its seed and deadline; its submission then claims that ticket, has the replay
 * verified and judged, and is stored and ranked. The name check before the upload only spares
 * wasted work, since the store decides again when the run is added. Tickets, submissions and name
 * claims are limited separately, by address.
 */
#include "BoardService.hpp"

#include "Secrets.hpp"

namespace {

// A ticket expired for a day is dropped: one as old as that is refused as unknown anyway.
constexpr std::int64_t kExpiredTicketsKeptMs = std::int64_t{24} * 3600 * 1000;

std::string TooMany(const char* what, int seconds) {
    return std::string("too many ") + what + " from this address; try again in " +
           std::to_string(seconds) + " s";
}

}  // namespace

// The ranking and the limiters read the members through `this->`, because the parameters of the
// same names have been moved from by then. That relies on `settings` and `clock` being declared
// before them in the class.
BoardService::BoardService(BoardStore& store, ReplayVerifier& verifier, BoardSettings settings,
                           MsClock clock)
    : store(store),
      verifier(verifier),
      settings(std::move(settings)),
      clock(std::move(clock)),
      ranking(store, this->clock),
      ticketLimiter(this->settings.tickets),
      submissionLimiter(this->settings.submissions),
      nameLimiter(this->settings.names) {}

Outcome<StoredTicket> BoardService::IssueTicket(const std::string& address) {
    const std::int64_t now = clock();
    if (const int wait = ticketLimiter.SecondsToWait(address, now))
        return Outcome<StoredTicket>::No(429, TooMany("tickets", wait), wait);
    // One clock reading serves the limiter, the issue time and the expiry; with the default
    // lifetime the ticket expires 21,600,000 ms after `now`.
    StoredTicket ticket{NewTicketId(), NewRunSeed(), now, now + settings.ticketLifetimeMs};
    store.AddTicket(ticket);
    return Outcome<StoredTicket>::Ok(ticket);
}

std::optional<Refusal> BoardService::CheckBeforeUpload(const std::string& address,
                                                       const std::string& name,
                                                       const std::string& key) {
    // The limit comes first, so an address over it costs neither a hash nor a store lookup.
    if (const int wait = submissionLimiter.SecondsToWait(address, clock()))
        return Refusal{429, TooMany("submissions", wait), wait};
    // Free and Yours both pass, and nothing is bound here: another player may still take a free
    // name before the run is added, which Keep answers with the same 403.
    if (store.StandingOfName(name, Sha256Hex(key)) == NameStanding::Taken)
        return Refusal{403, "the name " + name + " belongs to another player"};
    return std::nullopt;
}

Outcome<CountedRun> BoardService::Submit(const Submission& submission) {
    // Expiry is judged at the arrival time, so a slow upload does not cost the player the ticket.
    // Claiming before verifying keeps a second submission with the same ticket from starting
    // another verification.
    const ClaimedTicket claim = store.ClaimTicket(submission.ticketId, submission.arrivedAtMs);
    switch (claim.outcome) {
        case TicketClaim::Claimed:
            break;
        case TicketClaim::Unknown:
            return Outcome<CountedRun>::No(404, "no such ticket");
        case TicketClaim::AlreadyUsed:
            return Outcome<CountedRun>::No(409, "the ticket has already been used");
        case TicketClaim::Expired:
            return Outcome<CountedRun>::No(410, "the ticket has expired");
    }
    const Verification verification = verifier.Verify(submission.replay);
    if (verification.run == VerificationRun::Unavailable) {
        // The board's trouble, not the player's: the ticket may be used again.
        store.ReleaseTicket(submission.ticketId);
        return Outcome<CountedRun>::No(
            503, "the run could not be verified now: " + verification.problem, 30);
    }
    // Unlike the case above, the ticket stays claimed: the replay itself went past the verifier's
    // limits.
    if (verification.run == VerificationRun::OverLimits)
        return Outcome<CountedRun>::No(422,
                                       "the replay could not be verified: " + verification.problem);
    // Seed and issue time come from the stored ticket, not from anything the submission says.
    const TicketFacts ticket{claim.ticket.seed, claim.ticket.issuedAtMs};
    const RunJudgement judgement =
        JudgeRun(verification.report, ticket, submission.arrivedAtMs, settings.policy);
    if (!judgement.counts) return Outcome<CountedRun>::No(422, judgement.refusal);
    return Keep(submission, verification.report);
}

// Takes the score, seed and times from the verifier's report; the submission supplies only the
// name, key, ticket id, file and arrival time.
Outcome<CountedRun> BoardService::Keep(const Submission& submission, const ReplayReport& report) {
    NewRun run;
    run.ticketId = submission.ticketId;
    run.name = submission.name;
    run.keyHash = Sha256Hex(submission.key);
    run.score = report.score;
    run.frames = report.frames;
    run.seconds = report.seconds;
    run.seed = report.seed;
    run.version = report.version;
    run.digest = report.digest;
    run.fileHash = Sha256Hex(submission.replay);
    run.replay = submission.replay;
    run.submittedAtMs = submission.arrivedAtMs;
    const AddedRun added = store.AddRun(run);
    switch (added.outcome) {
        case RunAdmission::Added:
            break;
        case RunAdmission::NameTaken:
            return Outcome<CountedRun>::No(
                403, "the name " + submission.name + " belongs to another player");
        case RunAdmission::TicketUsed:
            return Outcome<CountedRun>::No(409, "the ticket has already been used");
        case RunAdmission::FileAlreadyCounted:
            return Outcome<CountedRun>::No(409, "this replay has already been counted");
    }
    // Called even when the run is no new best, because the ranking counts this board's own runs to
    // tell whether others wrote to the store.
    ranking.Counted(added.id, added.newBest ? store.BestOf(submission.name) : std::nullopt,
                    added.previousBest);
    // The rank is this run's, not the player's best: a 500 from a player whose best is 900 gets
    // the place 500 takes among the other players.
    const std::int64_t rank = ranking.RankOf(submission.name, report.score, added.id);
    return Outcome<CountedRun>::Ok(CountedRun{added.id, rank, report.score});
}

Outcome<NameStanding> BoardService::ClaimName(const std::string& address, const std::string& name,
                                              const std::string& key) {
    const std::int64_t now = clock();
    if (const int wait = nameLimiter.SecondsToWait(address, now))
        return Outcome<NameStanding>::No(429, TooMany("name claims", wait), wait);
    // Binding and checking are one store call, so two claims on a free name cannot both win;
    // claiming a name already held with the same key succeeds again.
    const NameStanding standing = store.BindName(name, Sha256Hex(key), now);
    if (standing == NameStanding::Taken)
        return Outcome<NameStanding>::No(403, "the name " + name + " belongs to another player");
    return Outcome<NameStanding>::Ok(standing);
}

std::int64_t BoardService::PruneTickets() {
    // A ticket that expired 23 hours ago stays, one that expired 25 hours ago goes.
    return store.PruneTickets(clock() - kExpiredTicketsKeptMs);
}
