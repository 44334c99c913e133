/*
 * Turns HTTP requests into calls on the board service and turns the answers into JSON or HTML.
 * BoardRoutes::Install sets the server's limits and error replies, then has Handlers bind its
 * methods to paths. A handler parses what it needs from the path, query, headers or body, and its
 * first failure writes the reply and returns. The Handlers object holds a reference to the service
 * and a copy of the settings, and keeps nothing from one request to the next. The routes capture
 * its pointer, so it must outlive the server's last request.
 */
#include "HttpApi.hpp"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "BoardPages.hpp"
#include "RequestParsing.hpp"
#include "StoreError.hpp"

namespace {

using Json = nlohmann::json;

// For the counts read from "n", the default and the upper bound are both handed to ParseCount.
// kMostTop is also the number of entries on the HTML leaderboard.
constexpr int kDefaultTop = 10;
constexpr int kMostTop = 100;
constexpr int kDefaultAround = 5;
constexpr int kMostAround = 50;
constexpr int kLatestRunsShown = 20;

// Marks the reply no-store, so a cached copy does not hide a changed ranking. Set the status
// through the argument: a value put in res.status beforehand is overwritten.
void ReplyJson(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(), "application/json");
}

// A retryAfter of 0 means there is no useful time to wait, and the Retry-After header is left out.
void ReplyError(httplib::Response& res, int status, const std::string& reason, int retryAfter = 0) {
    if (retryAfter > 0) res.set_header("Retry-After", std::to_string(retryAfter));
    ReplyJson(res, status, Json{{"error", reason}});
}

void ReplyRefusal(httplib::Response& res, const Refusal& refusal) {
    ReplyError(res, refusal.status, refusal.reason, refusal.retryAfterSeconds);
}

// The forwarded header counts only when the settings say so, because a client can write anything
// into it. If it is absent or its last entry is blank, the address of the connection itself is
// used.
std::string ClientAddress(const httplib::Request& req, const HttpSettings& settings) {
    if (settings.trustForwardedFor && req.has_header("X-Forwarded-For")) {
        const std::string chain = req.get_header_value("X-Forwarded-For");
        // For "a, b, c" this takes " c", which the next two lines trim to "c". Without a comma
        // find_last_of returns npos, and npos + 1 wraps to 0, so the whole header is taken.
        std::string last = chain.substr(chain.find_last_of(',') + 1);
        last.erase(0, last.find_first_not_of(' '));
        last.erase(last.find_last_not_of(' ') + 1);
        if (!last.empty()) return last;
    }
    return req.remote_addr;
}

// Keeps a missing parameter (nullopt) apart from one given without a value, as in "?n=", which
// comes back as an empty view. The view must not be kept after the request is gone.
std::optional<std::string_view> QueryValue(const httplib::Request& req, const char* name) {
    if (!req.has_param(name)) return std::nullopt;
    // The value's storage lives as long as the request.
    const auto found = req.params.find(name);
    return std::string_view(found->second);
}

Json EntryJson(const BoardEntry& entry) {
    return Json{
        {"rank", entry.rank}, {"name", entry.name}, {"score", entry.score}, {"id", entry.runId}};
}

Json EntriesJson(const std::vector<BoardEntry>& entries) {
    // Starting from an array makes an empty ranking come out as [] and not as null.
    Json list = Json::array();
    for (const BoardEntry& entry : entries) list.push_back(EntryJson(entry));
    return list;
}

// Submission time is held in milliseconds and sent in whole seconds, rounded down: 5999 becomes 5.
Json RunJson(const RunSummary& run) {
    return Json{{"id", run.id},
                {"name", run.name},
                {"score", run.score},
                {"frames", run.frames},
                {"seconds", run.seconds},
                {"seed", run.seed},
                {"version", run.version},
                {"digest", run.digest},
                {"submitted", run.submittedAtMs / 1000}};
}

// A player without a best run gets "best": null, so the key is there for clients either way. The
// rank inside it is right only if the record came through RankedPlayer.
Json PlayerJson(const PlayerRecord& player) {
    Json runs = Json::array();
    for (const RunSummary& run : player.latestRuns) runs.push_back(RunJson(run));
    return Json{{"name", player.name},
                {"best", player.best ? EntryJson(*player.best) : Json(nullptr)},
                {"runs", runs}};
}

// Reads the name and key headers every write by a player carries.
std::optional<Refusal> ReadPlayer(const httplib::Request& req, std::string& name,
                                  std::string& key) {
    // The outputs are written after both headers have parsed, so a refusal leaves the caller's
    // name and key as they were. A missing header reads as an empty string and goes through the
    // same parser.
    const Parsed<std::string> parsedName = ParsePlayerName(req.get_header_value("X-Player-Name"));
    if (!parsedName.value) return Refusal{400, "X-Player-Name: " + parsedName.error};
    const Parsed<std::string> parsedKey = ParsePlayerKey(req.get_header_value("X-Player-Key"));
    if (!parsedKey.value) return Refusal{400, "X-Player-Key: " + parsedKey.error};
    name = *parsedName.value;
    key = *parsedKey.value;
    return std::nullopt;
}

}  // namespace

class BoardRoutes::Handlers {
public:
    Handlers(BoardService& service, HttpSettings settings)
        : service(service), settings(std::move(settings)) {}

    void Install(httplib::Server& server);
    const HttpSettings& Settings() const { return settings; }

private:
    void Health(httplib::Response& res);
    void Ticket(const httplib::Request& req, httplib::Response& res);
    void SubmitRun(const httplib::Request& req, httplib::Response& res,
                   const httplib::ContentReader& body);
    std::optional<Refusal> ReadUpload(const httplib::Request& req,
                                      const httplib::ContentReader& body,
                                      std::vector<unsigned char>& replay);
    void Top(const httplib::Request& req, httplib::Response& res);
    void Run(const httplib::Request& req, httplib::Response& res);
    void Replay(const httplib::Request& req, httplib::Response& res);
    void Player(const httplib::Request& req, httplib::Response& res);
    void Around(const httplib::Request& req, httplib::Response& res);
    void ClaimName(const httplib::Request& req, httplib::Response& res);
    void TopPage(httplib::Response& res);
    std::optional<PlayerRecord> RankedPlayer(const std::string& name);
    void PlayerPage(const httplib::Request& req, httplib::Response& res);
    void WatchPage(const httplib::Request& req, httplib::Response& res);

    // A reference, so copying or moving the settings around does not affect it; the handlers call
    // it from the server's worker threads.
    BoardService& service;  // owned by main, outlives the server
    HttpSettings settings;
};

void BoardRoutes::Handlers::Health(httplib::Response& res) {
    ReplyJson(res, 200,
              Json{{"status", "ok"},
                   {"version", service.Settings().policy.gameVersion},
                   {"store", service.Store().Kind()}});
}

void BoardRoutes::Handlers::Ticket(const httplib::Request& req, httplib::Response& res) {
    // The ticket is issued against the caller's address as ClientAddress sees it, so behind a
    // proxy the trustForwardedFor setting decides whether clients are told apart here.
    const Outcome<StoredTicket> ticket = service.IssueTicket(ClientAddress(req, settings));
    if (!ticket.value) return ReplyRefusal(res, ticket.refusal);
    ReplyJson(res, 201,
              Json{{"ticket", ticket.value->id},
                   {"seed", ticket.value->seed},
                   {"expires", ticket.value->expiresAtMs / 1000},
                   {"version", service.Settings().policy.gameVersion}});
}

// Appends the body to `replay` and returns nullopt on success. The checks run from cheap to
// costly: the content type and the declared length are judged from the headers, before any of the
// body is read.
std::optional<Refusal> BoardRoutes::Handlers::ReadUpload(const httplib::Request& req,
                                                         const httplib::ContentReader& body,
                                                         std::vector<unsigned char>& replay) {
    // The comparison is exact, so a type with parameters after it is refused too.
    if (req.get_header_value("Content-Type") != "application/octet-stream")
        return Refusal{415, "send the replay file as application/octet-stream"};
    // A request without Content-Length reads as 0 here and passes. Its real size is then bounded
    // by the count kept while reading.
    const std::uint64_t declared = req.get_header_value<std::uint64_t>("Content-Length");
    if (declared > settings.mostReplayBytes)
        return Refusal{413, "the replay file is larger than any replay file can be"};
    bool tooLong = false;
    body([&](const char* data, std::size_t length) {
        // Checked before the bytes are added, so `replay` does not grow past the limit. With a
        // limit of 100 and 90 bytes held, a piece of 10 is taken and a piece of 20 is refused.
        // Returning false stops the reading, and the flag carries the reason out of the callback.
        if (replay.size() + length > settings.mostReplayBytes) {
            tooLong = true;
            return false;
        }
        replay.insert(replay.end(), data, data + length);
        return true;
    });
    if (tooLong) return Refusal{413, "the replay file is larger than any replay file can be"};
    if (replay.empty()) return Refusal{400, "the request carries no replay file"};
    return std::nullopt;
}

// Runs before the body has been read, which lets the ticket, the player headers and
// CheckBeforeUpload refuse a run without taking in its replay file. Keep those checks ahead of
// ReadUpload, and Submit after it, since Submit needs the replay bytes.
void BoardRoutes::Handlers::SubmitRun(const httplib::Request& req, httplib::Response& res,
                                      const httplib::ContentReader& body) {
    Submission submission;
    // Taken before the upload, so the time a slow client spends sending the file is not counted in
    // the arrival time.
    submission.arrivedAtMs = service.Now();
    submission.address = ClientAddress(req, settings);
    // A refusal before the upload is read leaves its bytes on the connection: close it.
    res.set_header("Connection", "close");
    const Parsed<std::string> ticket = ParseTicketId(req.get_param_value("ticket"));
    if (!ticket.value) return ReplyError(res, 400, "ticket: " + ticket.error);
    submission.ticketId = *ticket.value;
    if (auto refusal = ReadPlayer(req, submission.name, submission.key))
        return ReplyRefusal(res, *refusal);
    if (auto refusal =
            service.CheckBeforeUpload(submission.address, submission.name, submission.key))
        return ReplyRefusal(res, *refusal);
    if (auto refusal = ReadUpload(req, body, submission.replay)) return ReplyRefusal(res, *refusal);
    // The body has been read by now, so the connection can serve another request. A refusal by
    // Submit below no longer carries the close header, while one from ReadUpload above still does.
    res.headers.erase("Connection");
    const Outcome<CountedRun> counted = service.Submit(submission);
    if (!counted.value) return ReplyRefusal(res, counted.refusal);
    // The casts make the 64-bit values match %lld on platforms where std::int64_t is long.
    std::fprintf(stderr, "board: run %lld by %s counted: score %d, rank %lld\n",
                 static_cast<long long>(counted.value->id), submission.name.c_str(),
                 counted.value->score, static_cast<long long>(counted.value->rank));
    ReplyJson(res, 201,
              Json{{"id", counted.value->id},
                   {"rank", counted.value->rank},
                   {"score", counted.value->score}});
}

// Answers from the service's ranking and not from the store, as Around does.
void BoardRoutes::Handlers::Top(const httplib::Request& req, httplib::Response& res) {
    const Parsed<int> count = ParseCount(QueryValue(req, "n"), kDefaultTop, kMostTop);
    if (!count.value) return ReplyError(res, 400, count.error);
    ReplyJson(res, 200, EntriesJson(service.Ranking().Top(*count.value)));
}

void BoardRoutes::Handlers::Run(const httplib::Request& req, httplib::Response& res) {
    // matches[1] is the part of the path captured by the route's pattern. Text that is not a run
    // id gives 400, while a well-formed id that the store does not know gives 404.
    const Parsed<std::int64_t> id = ParseRunId(req.matches[1].str());
    if (!id.value) return ReplyError(res, 400, id.error);
    const std::optional<RunSummary> run = service.Store().Run(*id.value);
    if (!run) return ReplyError(res, 404, "no such run");
    ReplyJson(res, 200, RunJson(*run));
}

void BoardRoutes::Handlers::Replay(const httplib::Request& req, httplib::Response& res) {
    const Parsed<std::int64_t> id = ParseRunId(req.matches[1].str());
    if (!id.value) return ReplyError(res, 400, id.error);
    const std::optional<std::vector<unsigned char>> bytes = service.Store().Replay(*id.value);
    if (!bytes) return ReplyError(res, 404, "no such run");
    res.set_header("Content-Disposition", "attachment; filename=\"velkora-run-" +
                                              std::to_string(*id.value) + ".vlkreplay\"");
    // A listed run's file never changes.
    res.set_header("Cache-Control", "public, max-age=31536000, immutable");
    res.set_content(reinterpret_cast<const char*>(bytes->data()), bytes->size(),
                    "application/octet-stream");
}

// The name in the path goes through the same parser as the X-Player-Name header, so both follow
// one set of rules.
void BoardRoutes::Handlers::Player(const httplib::Request& req, httplib::Response& res) {
    const Parsed<std::string> name = ParsePlayerName(req.matches[1].str());
    if (!name.value) return ReplyError(res, 400, name.error);
    const std::optional<PlayerRecord> player = RankedPlayer(*name.value);
    if (!player) return ReplyError(res, 404, "no such player");
    ReplyJson(res, 200, PlayerJson(*player));
}

void BoardRoutes::Handlers::Around(const httplib::Request& req, httplib::Response& res) {
    const Parsed<std::string> name = ParsePlayerName(req.matches[1].str());
    if (!name.value) return ReplyError(res, 400, name.error);
    const Parsed<int> count = ParseCount(QueryValue(req, "n"), kDefaultAround, kMostAround);
    if (!count.value) return ReplyError(res, 400, count.error);
    // An empty result is taken to mean that the player is not ranked, and becomes a 404 rather
    // than an empty list.
    const std::vector<BoardEntry> entries = service.Ranking().Around(*name.value, *count.value);
    if (entries.empty()) return ReplyError(res, 404, "the player has no run on the board");
    ReplyJson(res, 200, EntriesJson(entries));
}

void BoardRoutes::Handlers::ClaimName(const httplib::Request& req, httplib::Response& res) {
    std::string name;
    std::string key;
    if (auto refusal = ReadPlayer(req, name, key)) return ReplyRefusal(res, *refusal);
    // The names are compared by NameKey and not by their raw spelling, so two spellings with the
    // same key count as one player. The header's spelling is the one claimed and sent back.
    if (NameKey(name) != NameKey(req.matches[1].str()))
        return ReplyError(res, 400, "the path and X-Player-Name name different players");
    const Outcome<NameStanding> standing =
        service.ClaimName(ClientAddress(req, settings), name, key);
    if (!standing.value) return ReplyRefusal(res, standing.refusal);
    // A name that was free gives 201, since the claim created something. Any other standing the
    // service accepts gives 200.
    ReplyJson(res, *standing.value == NameStanding::Free ? 201 : 200, Json{{"name", name}});
}

// Joins two sources: the store supplies the record with its latest runs, and the ranking supplies
// the rank of the best run, replacing whatever rank the store put there. The JSON reply and the
// HTML page both come through here, so they show the same rank. An unknown player stays nullopt,
// and one without a best run is returned unchanged.
std::optional<PlayerRecord> BoardRoutes::Handlers::RankedPlayer(const std::string& name) {
    std::optional<PlayerRecord> player = service.Store().Player(name, kLatestRunsShown);
    if (player && player->best)
        player->best->rank =
            service.Ranking().RankOf(name, player->best->score, player->best->runId);
    return player;
}

void BoardRoutes::Handlers::TopPage(httplib::Response& res) {
    // The second argument tells the page whether this board has a browser build to offer, the same
    // condition that WatchPage and the mount point use.
    res.set_content(RenderTopPage(service.Ranking().Top(kMostTop), !settings.webFolder.empty()),
                    "text/html; charset=utf-8");
}

void BoardRoutes::Handlers::PlayerPage(const httplib::Request& req, httplib::Response& res) {
    const Parsed<std::string> name = ParsePlayerName(req.matches[1].str());
    // A malformed name is treated like an unknown one, so a visitor gets the same 404 page where
    // the API would reply 400.
    const std::optional<PlayerRecord> player =
        name.value ? RankedPlayer(*name.value) : std::nullopt;
    if (!player) {
        res.status = 404;
        return res.set_content(RenderNotFoundPage("No player of that name is on the board."),
                               "text/html; charset=utf-8");
    }
    res.set_content(RenderPlayerPage(*player, !settings.webFolder.empty()),
                    "text/html; charset=utf-8");
}

void BoardRoutes::Handlers::WatchPage(const httplib::Request& req, httplib::Response& res) {
    const Parsed<std::int64_t> id = ParseRunId(req.matches[1].str());
    const std::optional<RunSummary> run = id.value ? service.Store().Run(*id.value) : std::nullopt;
    // Watching needs both a stored run and the browser build. The run is checked first in the
    // message: if both are missing, the visitor reads that the run does not exist.
    if (!run || settings.webFolder.empty()) {
        res.status = 404;
        return res.set_content(
            RenderNotFoundPage(run ? "This board does not serve the browser build."
                                   : "No run of that number is on the board."),
            "text/html; charset=utf-8");
    }
    res.set_content(RenderWatchPage(*run), "text/html; charset=utf-8");
}

// Patterns are matched against the whole path and [^/]+ stops at a slash, so
// "/api/v1/runs/7/replay" does not match the plain run route and the two can be registered in
// either order.
void BoardRoutes::Handlers::Install(httplib::Server& server) {
    server.Get("/api/v1/health", [this](const auto&, auto& res) { Health(res); });
    server.Post("/api/v1/tickets", [this](const auto& req, auto& res) { Ticket(req, res); });
    // The three-argument form selects the overload that hands over a content reader. With the
    // two-argument form the server would read the whole body before SubmitRun could refuse
    // anything.
    server.Post("/api/v1/runs",
                [this](const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& body) { SubmitRun(req, res, body); });
    server.Get("/api/v1/top", [this](const auto& req, auto& res) { Top(req, res); });
    server.Get("/api/v1/runs/([^/]+)", [this](const auto& req, auto& res) { Run(req, res); });
    server.Get("/api/v1/runs/([^/]+)/replay",
               [this](const auto& req, auto& res) { Replay(req, res); });
    server.Get("/api/v1/players/([^/]+)", [this](const auto& req, auto& res) { Player(req, res); });
    server.Get("/api/v1/players/([^/]+)/around",
               [this](const auto& req, auto& res) { Around(req, res); });
    server.Put("/api/v1/players/([^/]+)",
               [this](const auto& req, auto& res) { ClaimName(req, res); });
    server.Get("/", [this](const auto&, auto& res) { TopPage(res); });
    server.Get("/players/([^/]+)", [this](const auto& req, auto& res) { PlayerPage(req, res); });
    server.Get("/runs/([^/]+)/watch", [this](const auto& req, auto& res) { WatchPage(req, res); });
    // The trailing slash matters to a browser: relative links in the page resolve under /play/
    // instead of under the root.
    server.Get("/play", [](const auto&, auto& res) { res.set_redirect("/play/"); });
    if (!settings.webFolder.empty()) server.set_mount_point("/play/", settings.webFolder);
}

namespace {

// Replies the routes did not write themselves: unknown paths, bodies over the limit, a
// store that failed.
void InstallErrorReplies(httplib::Server& server) {
    // The declared type picks the set_error_handler overload whose handler reports whether it
    // dealt with the reply.
    const httplib::Server::HandlerWithResponse reply = [](const httplib::Request& req,
                                                          httplib::Response& res) {
        // The server also calls this for 4xx and 5xx replies the handlers wrote themselves. Those
        // have a body already, and without this check their reasons would be replaced by the
        // general ones below.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const char* reason = res.status == 404   ? "no such thing here"
                             : res.status == 413 ? "the request is larger than the board takes"
                                                 : "the request could not be read";
        // rfind with position 0 tests for a prefix. API clients get JSON and other paths get a
        // page, with the status left as it was.
        if (req.path.rfind("/api/", 0) == 0) {
            ReplyJson(res, res.status, Json{{"error", reason}});
        } else {
            res.set_content(RenderNotFoundPage(reason), "text/html; charset=utf-8");
        }
        return httplib::Server::HandlerResponse::Handled;
    };
    server.set_error_handler(reply);
    server.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr thrown) {
            std::string what = "unknown";
            try {
                // Rethrowing is how the type and message are got out of an exception_ptr. The text
                // goes to the log, while the client gets a general 503 with a Retry-After of 30
                // seconds.
                std::rethrow_exception(thrown);
            } catch (const StoreError& error) {
                what = error.what();
            } catch (const std::exception& error) {
                what = error.what();
            } catch (...) {
            }
            std::fprintf(stderr, "board: %s %s failed: %s\n", req.method.c_str(), req.path.c_str(),
                         what.c_str());
            ReplyError(res, 503, "the board cannot serve this now; try again later", 30);
        });
}

}  // namespace

BoardRoutes::BoardRoutes(BoardService& service, HttpSettings settings)
    : handlers(std::make_unique<Handlers>(service, std::move(settings))) {}

// Defined here, where Handlers is a complete type; unique_ptr could not delete it from the header,
// which only declares it.
BoardRoutes::~BoardRoutes() = default;

// Call this before the server starts listening, because the socket options and the task queue are
// used when it does.
void BoardRoutes::Install(httplib::Server& server) {
    const HttpSettings& settings = handlers->Settings();
    // Applies to request bodies on all routes, and matches the limit that ReadUpload counts
    // against.
    server.set_payload_max_length(settings.mostReplayBytes);
    server.set_read_timeout(settings.readTimeoutSeconds, 0);
    // A page or a game reads several times over one connection.
    server.set_keep_alive_max_count(100);
    // A reply goes out as its headers and then its body: without TCP_NODELAY the body waits
    // for the client's delayed acknowledgement of the headers, 40 ms a reply on Linux.
    // Accepted connections inherit the option from the listening socket.
    server.set_socket_options([](socket_t sock) {
        const int on = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    });
    const auto threads = static_cast<std::size_t>(settings.threads);
    // The thread count is captured by value because this runs later, when the server starts
    // listening. The server takes ownership of the pool and deletes it.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    InstallErrorReplies(server);
    handlers->Install(server);
}
