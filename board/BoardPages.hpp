// The board's web pages, written out by the server: the top 100, a player's page, and a
// page that plays a listed run in the browser build. Every text from the store is escaped.
#pragma once

#include <string>
#include <vector>

#include "BoardStore.hpp"

// `canWatch`: the board serves the browser build, so each run gets a WATCH link.
std::string RenderTopPage(const std::vector<BoardEntry>& entries, bool canWatch);
std::string RenderPlayerPage(const PlayerRecord& player, bool canWatch);
// The browser build in a frame that, once the game is up, hands it the run's replay file as
// a player dropping it on the window would.
std::string RenderWatchPage(const RunSummary& run);
std::string RenderNotFoundPage(const std::string& message);

std::string EscapeHtml(const std::string& text);
