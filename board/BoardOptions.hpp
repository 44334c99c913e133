// velkora-board's command line: where it listens, where it keeps its data, which database
// and verifier it uses, and the limits a board's owner may change.
#pragma once

#include <string>
#include <vector>

#include "BoardService.hpp"
#include "ChildProcessVerifier.hpp"
#include "HttpApi.hpp"

struct BoardOptions {
    std::string address = "127.0.0.1";
    int port = 8090;
    std::string dataFolder = "board-data";
    // A file name in the data folder, a path, or a postgresql:// address.
    std::string database = "board.sqlite";
    std::string verifierProgram;  // empty: found beside the board, then on PATH
    BoardSettings board;
    HttpSettings http;
    ChildVerifierLimits verifier;
    bool help = false;
};

struct ParsedOptions {
    BoardOptions options;
    std::string error;  // empty when the command line was understood
};

// `defaults` carries what the build decided (the game version, the replay bound, the cores).
ParsedOptions ParseBoardOptions(const std::vector<std::string>& arguments,
                                const BoardOptions& defaults);

std::string BoardUsage();
