# shellcheck shell=bash source-path=SCRIPTDIR
# The installed game, as a player starts it: installed with `cmake --install` into a
# temporary prefix (or, per user, into $HOME/.local as a player without root does), started
# from another folder with a temporary HOME. It reaches the main menu with its pictures and
# font, plays a run to a best score, keeps that best in $HOME/.local/share/velkora/score.vlk
# and the run beside it as last-run.vlkreplay and best-run.vlkreplay, ends with 0 on ESC,
# and changes nothing else: not the game's installed files, nor anything else under the
# prefix.
# Usage: test_installed_game.sh EXECUTABLE RESOURCES BUILD_DIR [per-user]
source "$(dirname "$0")/../e2e/e2e_lib.sh" "$1" "$2"
source "$(dirname "$0")/../e2e/run_screens.sh"
build="$3"

export HOME="$e2e_dir/home"
mkdir -p "$HOME"
unset XDG_DATA_HOME
data="$HOME/.local/share/velkora"
best="$data/score.vlk"
if [ "${4:-}" = per-user ]; then
  prefix="$HOME/.local"
else
  prefix="$e2e_dir/prefix"
fi
cmake --install "$build" --prefix "$prefix" >"$e2e_dir/install.log" 2>&1 ||
  { cat "$e2e_dir/install.log" >&2; fail "cmake --install failed"; }
e2e_game="$prefix/games/velkora"
[ -x "$e2e_game" ] || fail "no executable at $e2e_game"
[ ! -e "$prefix/share/games/velkora/resources/score.vlk" ] || fail "a best-score file was installed"
if ldd "$e2e_game" | grep -q 'not found'; then fail "the installed game misses libraries"; fi

# Every entry under a folder but the data folder: its type, mode and, for a file, size,
# time and checksum. A folder's time changes with its entries, which the listing shows.
snapshot() {
  [ -d "$1" ] || return 0
  local skip="./${data#"$1"/}"
  (cd "$1" && { find . -mindepth 1 -path "$skip" -prune -o -type d -printf '%p %y %m\n' &&
    find . -mindepth 1 -path "$skip" -prune -o ! -type d -printf '%p %y %m %s %T@\n' &&
    find . -mindepth 1 -path "$skip" -prune -o -type f -exec md5sum {} +; } | sort)
}
snapshot "$prefix" >"$e2e_dir/prefix.before"
snapshot "$HOME/.local/share" >"$e2e_dir/share.before"

# One run: circle left and fire until a missile runs out of fuel (10 points), then slow
# and straight until the missiles catch the fighter; ESC ends the game. Sets new_best when
# the game-over screen shows a new best score.
play_one_run() {
  start_and_begin_play
  grep -q 'FILEIO: \[resources/Font.ttf\] File loaded successfully' "$e2e_log" ||
    fail "the installed game did not load its font"
  grep 'FILEIO:.*Failed' "$e2e_log" && fail "the installed game could not load some of its files"
  score_a_dodge_then_lose
  wait_for_screen 8 "the game-over headline did not show" any_headline
  # A new best's white flash can pass for the plain white headline: judge it once faded.
  game_sleep 2.5
  e2e_last_shot=$(screenshot)
  keep_shot "$e2e_last_shot" installed_game_over
  new_best=no
  if new_best_headline "$e2e_last_shot"; then new_best=yes; fi
  hold_key Escape
  wait_for_exit 10
  [ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
}

# A missile crossing the message band can pass for a dodge: a run that really scored
# nothing shows the plain headline and saves nothing, and is played again.
for attempt in 1 2 3; do
  play_one_run
  [ "$new_best" = yes ] && break
  echo "run $attempt scored nothing; playing again"
  [ ! -e "$best" ] || fail "a run that scored nothing saved a best score"
done
[ "$new_best" = yes ] || fail "three runs showed no new best"

[ -f "$best" ] || fail "no best score in $data: $(find "$HOME" 2>/dev/null)"
[ "$(stat -c %s "$best")" = 4 ] || fail "the kept best is not 4 bytes"
value=$(od -An -t d4 "$best" | tr -d ' ')
[ "$value" -gt 0 ] || fail "the kept best is $value"
[ "$(stat -c %a "$(dirname "$best")")" = 700 ] || fail "the score folder is not the player's own"
# The best score, the last run's replay and, the run being a new best, the best run's, and
# nothing else.
last_run="$(dirname "$best")/last-run.vlkreplay"
best_run="$(dirname "$best")/best-run.vlkreplay"
[ "$(head -c 8 "$last_run" 2>/dev/null)" = VLKREPLY ] || fail "no replay of the last run beside the best"
[ "$(head -c 8 "$best_run" 2>/dev/null)" = VLKREPLY ] || fail "no replay of the best run beside the best"
[ "$(find "$data" ! -type d | sort)" = "$(printf '%s\n' "$last_run" "$best_run" "$best" | sort)" ] ||
  fail "other files in the data folder: $(find "$data" ! -type d)"
snapshot "$prefix" >"$e2e_dir/prefix.after"
diff "$e2e_dir/prefix.before" "$e2e_dir/prefix.after" >&2 || fail "the prefix changed"
snapshot "$HOME/.local/share" >"$e2e_dir/share.after"
diff "$e2e_dir/share.before" "$e2e_dir/share.after" >&2 ||
  fail "\$HOME/.local/share changed outside the data folder"
echo "best score $value kept in \$HOME/.local/share/velkora/score.vlk (prefix $prefix)"
pass
