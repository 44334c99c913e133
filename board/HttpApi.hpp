// The board's HTTP face: the versioned JSON API under /api/v1, the leaderboard pages and
// the browser build under /play/. Each handler reads and refuses (shape, size, limits)
// before it asks the service for anything, and every refusal is a 4xx with a reason.
#pragma once

#include <cstdint>
#include <string>

#include "BoardService.hpp"

namespace httplib {
class Server;
}

struct HttpSettings {
    // A replay file longer than this is refused before its first byte is read: the longest
    // file the replay format allows.
    std::uint64_t mostReplayBytes = 0;
    // The browser build (build-web/dist) served under /play/; empty serves none.
    std::string webFolder;
    // Behind a reverse proxy every request comes from the proxy: take the address it saw
    // from the last X-Forwarded-For entry instead.
    bool trustForwardedFor = false;
    // How long a client may take to send a request before it is cut off.
    int readTimeoutSeconds = 30;
    // Requests served at once (each keeps its connection while it is open).
    int threads = 64;
};

#include <memory>

// The routes of a board. Whoever runs the server owns them and keeps them, and the service
// they point at, alive until the server has stopped.
class BoardRoutes {
public:
    BoardRoutes(BoardService& service, HttpSettings settings);
    ~BoardRoutes();

    // Installs every route, the error replies and the server's limits on `server`.
    void Install(httplib::Server& server);

private:
    class Handlers;
    std::unique_ptr<Handlers> handlers;
};
