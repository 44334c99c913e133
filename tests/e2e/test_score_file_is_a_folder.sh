# shellcheck shell=bash source-path=SCRIPTDIR
# A best-score file the game cannot use: resources/score.vlk is a folder. The game plays a
# run as usual (circling until a missile is dodged, so the run has points to keep, then
# flying slowly and straight until missiles have taken the three lives), shows the
# game-over screen with its score, warns that it cannot keep the best score, and ESC ends
# it with 0. The folder and what it holds are left as they were.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

score_folder="$e2e_dir/game/resources/score.vlk"
mkdir "$score_folder"
echo "a player's own file" >"$score_folder/notes.txt"

start_and_begin_play
score_a_dodge_then_lose
keep_shot "$e2e_last_shot" folder_game_over
# A run that scored beats the best the game could read (none): it says so, though it
# cannot keep it. A run the missiles ended before any points (a misread message band) shows
# the plain headline and tries no save; the folder must survive either way.
wait_for_screen 8 "the game-over headline did not show" any_headline
# A new best's white flash looks like white letters at first; it fades within two seconds.
game_sleep 2.5
e2e_last_shot=$(screenshot folder_headline)
keep_shot "$e2e_last_shot" folder_headline
if new_best_headline "$e2e_last_shot"; then
  grep -q "WARNING: SCORE: .*score.vlk" "$e2e_log" ||
    fail "the game did not warn that it could not keep the best score"
else
  echo "the run scored nothing, so no save was tried"
fi
grep "SCORE:" "$e2e_log" || true

hold_key Escape
wait_for_exit 10
[ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
[ -d "$score_folder" ] || fail "the folder resources/score.vlk is gone"
[ "$(cat "$score_folder/notes.txt")" = "a player's own file" ] ||
  fail "the file inside the folder resources/score.vlk was changed"
[ ! -e "$score_folder.tmp" ] || fail "a temporary score file was left behind"
pass
