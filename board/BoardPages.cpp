/*
 * Builds the board's web pages as complete HTML strings from records the caller has already read,
 * without asking the store or keeping state. The listing, player and not-found pages share one
 * shell: PageStart opens the document, the page adds its heading, navigation and rows, and
 * kPageEnd closes it. The watch page writes a document of its own, with a script that passes a
 * replay to the game in an iframe. Names and messages are escaped where they enter the markup.
 */
#include "BoardPages.hpp"

#include <cstdio>
#include <ctime>

namespace {

// The game's colours: a night sky, cream letters, the missiles' orange.
constexpr const char* kStyle = R"(<style>
  body { margin: 0; background: #0b1326; color: #f3ead2; font: 16px/1.5 monospace; }
  main { max-width: 760px; margin: 0 auto; padding: 24px 16px; }
  h1 { letter-spacing: 0.2em; margin: 0 0 4px; }
  p.lead { margin: 0 0 20px; color: #b8b3a4; }
  a { color: #ffb347; }
  table { width: 100%; border-collapse: collapse; }
  th, td { text-align: left; padding: 4px 8px; border-bottom: 1px solid #243056; }
  td.number, th.number { text-align: right; }
  nav { margin-bottom: 20px; }
  nav a { margin-right: 16px; }
</style>)";

// Escapes the title itself, so callers pass it raw; a title escaped beforehand would show its
// entities as literal text.
std::string PageStart(const std::string& title) {
    return "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           EscapeHtml(title) + "</title>\n<link rel=\"icon\" href=\"data:,\">\n" + kStyle +
           "\n</head>\n<body>\n<main>\n";
}

// Closes the tags that PageStart leaves open, so the two have to change together.
constexpr const char* kPageEnd = "</main>\n</body>\n</html>\n";

std::string Nav(bool canPlay) {
    std::string nav = "<nav><a href=\"/\">TOP 100</a>";
    if (canPlay) nav += "<a href=\"/play/\">PLAY</a>";
    return nav + "</nav>\n";
}

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

std::string Duration(double seconds) {
    // The cast drops the fraction, and minutes are not carried into hours: 125.9 gives "2:05" and
    // 3725 gives "62:05".
    const auto whole = static_cast<long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// The day is in UTC whatever the server's time zone, so a run near midnight can show another day
// than the player's own. 86400000 ms prints as 1970-01-02.
std::string Day(std::int64_t atMs) {
    const std::time_t at = static_cast<std::time_t>(atMs / 1000);
    std::tm parts{};
    gmtime_r(&at, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

std::string RunLinks(std::int64_t runId, bool canWatch) {
    const std::string id = Number(runId);
    std::string links;
    if (canWatch) links += "<a class=\"watch\" href=\"/runs/" + id + "/watch\">WATCH</a> ";
    return links + "<a href=\"/api/v1/runs/" + id + "/replay\" download>replay file</a>";
}

std::string PlayerLink(const std::string& name) {
    const std::string escaped = EscapeHtml(name);
    return "<a href=\"/players/" + escaped + "\">" + escaped + "</a>";
}

}  // namespace

// Goes through the input once, so the ampersands it adds are not escaped again: "<b>" becomes
// "&lt;b&gt;". Both kinds of quote are replaced too, so the result can stand inside a quoted
// attribute as well as in text. Bytes of multi-byte UTF-8 letters pass unchanged. Calling it on
// its own result would escape the entities a second time.
std::string EscapeHtml(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// `canWatch` also decides the PLAY link, since both links need the browser build. Rows keep the
// order of `entries` and show the rank each one carries; nothing is sorted or counted here.
std::string RenderTopPage(const std::vector<BoardEntry>& entries, bool canWatch) {
    std::string page = PageStart("VELKORA world leaderboard") + "<h1>VELKORA</h1>\n" +
                       "<p class=\"lead\">World leaderboard: every score here was proven by "
                       "re-playing its run on this server.</p>\n" +
                       Nav(canWatch);
    if (entries.empty())
        return page + "<p id=\"empty\">No run has been ranked yet.</p>\n" + kPageEnd;
    page +=
        "<table id=\"top\">\n<tr><th class=\"number\">RANK</th><th>PLAYER</th>"
        "<th class=\"number\">SCORE</th><th>RUN</th></tr>\n";
    for (const BoardEntry& entry : entries) {
        page += "<tr><td class=\"number\">" + Number(entry.rank) + "</td><td>" +
                PlayerLink(entry.name) + "</td><td class=\"number\">" + Number(entry.score) +
                "</td><td>" + RunLinks(entry.runId, canWatch) + "</td></tr>\n";
    }
    return page + "</table>\n" + kPageEnd;
}

std::string RenderPlayerPage(const PlayerRecord& player, bool canWatch) {
    std::string page = PageStart(player.name + " on the VELKORA board") + "<h1>" +
                       EscapeHtml(player.name) + "</h1>\n";
    // A player without a ranked run has no `best`. Both branches use the same id, so the element
    // is on the page either way.
    if (player.best) {
        page += "<p class=\"lead\" id=\"best\">Best: " + Number(player.best->score) + ", rank #" +
                Number(player.best->rank) + "</p>\n";
    } else {
        page += "<p class=\"lead\" id=\"best\">No ranked run yet.</p>\n";
    }
    page += Nav(canWatch) +
            "<table id=\"runs\">\n<tr><th>RUN</th><th class=\"number\">SCORE</th>"
            "<th class=\"number\">TIME</th><th>DAY</th><th></th></tr>\n";
    for (const RunSummary& run : player.latestRuns) {
        page += "<tr><td>#" + Number(run.id) + "</td><td class=\"number\">" + Number(run.score) +
                "</td><td class=\"number\">" + Duration(run.seconds) + "</td><td>" +
                Day(run.submittedAtMs) + "</td><td>" + RunLinks(run.id, canWatch) + "</td></tr>\n";
    }
    return page + "</table>\n" + kPageEnd;
}

// The script polls every 100 ms until the framed page's body has data-ready set to 1, waits
// another 500 ms, then fetches the replay and fires dragenter, dragover and drop at the game's
// canvas. It reaches into the iframe's document, which browsers allow only within one origin, so
// /play/ must come from the same origin as this page. The file, the transfer and the events are
// made with the frame's own constructors, so they belong to the game's window.
std::string RenderWatchPage(const RunSummary& run) {
    const std::string id = Number(run.id);
    // This head does not come from PageStart, so a change to the shared head or to kStyle does not
    // reach this page.
    std::string page =
        "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        EscapeHtml(run.name) + "'s run #" + id +
        " - VELKORA</title>\n<link rel=\"icon\" href=\"data:,\">\n<style>\n"
        "  html, body { margin: 0; height: 100%; overflow: hidden; background: #000; }\n"
        "  iframe { position: fixed; inset: 0; width: 100%; height: 100%; border: 0; }\n"
        "  #caption { position: fixed; left: 8px; bottom: 8px; font: 12px monospace; color: #ddd;\n"
        "             opacity: 0.5; }\n  #caption a { color: #ffb347; "
        "}\n</style>\n</head>\n<body>\n"
        "<iframe id=\"game\" src=\"/play/\" allow=\"fullscreen; autoplay; gamepad\"></iframe>\n"
        "<div id=\"caption\"><a href=\"/\">BOARD</a> " +
        EscapeHtml(run.name) + " #" + id + ": " + Number(run.score) + "</div>\n";
    // The game plays a replay file dropped on its canvas at the main menu: once the page in
    // the frame says it is ready, the run's file is fetched and dropped there.
    page += R"(<script>
'use strict';
const frame = document.getElementById('game');
const replayUrl = '/api/v1/runs/)" +
            id + R"(/replay';
async function handOver() {
  const page = frame.contentWindow;
  const bytes = await (await fetch(replayUrl)).arrayBuffer();
  const transfer = new page.DataTransfer();
  transfer.items.add(new page.File([new Uint8Array(bytes)], 'velkora-run-)" +
            id + R"(.vlkreplay'));
  const canvas = page.document.getElementById('canvas');
  for (const type of ['dragenter', 'dragover', 'drop']) {
    canvas.dispatchEvent(new page.DragEvent(type, {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }
  canvas.focus();
  document.body.dataset.handedOver = '1';
}
function waitForGame() {
  const inner = frame.contentDocument;
  if (inner && inner.body && inner.body.dataset.ready === '1') {
    // The menu takes a dropped file from its first frame on; give it a moment to draw one.
    setTimeout(handOver, 500);
  } else {
    setTimeout(waitForGame, 100);
  }
}
waitForGame();
</script>
</body>
</html>
)";
    return page;
}

// Escapes the message, so callers pass it raw. No argument tells whether the browser build is
// served, so the navigation leaves PLAY out.
std::string RenderNotFoundPage(const std::string& message) {
    return PageStart("VELKORA board") + "<h1>VELKORA</h1>\n<p class=\"lead\">" +
           EscapeHtml(message) + "</p>\n" + Nav(false) + kPageEnd;
}
