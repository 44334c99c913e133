# shellcheck shell=bash source-path=SCRIPTDIR
# A player who leaves in the middle of a run keeps what it reached. The run scores with a
# real mouse and keyboard (a missile dodged while circling), then the desktop ends the game
# with SIGTERM, as it does when the session closes: SDL turns the signal into a request to
# close, the game ends with exit code 0, and the new best and the run's replay are kept
# beside the executable. SIGINT (Ctrl+C in a terminal) is then shown to end a game on its
# menu the same way.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

score_file="$e2e_dir/game/resources/score.vlk"
replay_file="$e2e_dir/game/resources/last-run.vlkreplay"
file_score() { od -An -t d4 --endian=little "$score_file" | tr -d ' '; }

start_and_begin_play
key_down a
button_down 1
wait_for_screen 60 "no missile was dodged while circling" scored
key_up a
button_up 1
[ ! -e "$score_file" ] || fail "a best score was kept before the run ended"

kill -TERM "$e2e_pid"
wait_for_exit 10
[ "$exit_code" = "0" ] || fail "SIGTERM in the middle of a run should end the game with 0, got: $exit_code"
[ -f "$score_file" ] || fail "the new best reached before SIGTERM was not kept"
[ "$(file_score)" -gt 0 ] || fail "the kept best is $(file_score), not the run's score"
[ -s "$replay_file" ] || fail "the run left by SIGTERM was not kept as the last run"
grep -q "REPLAY: The last run" "$e2e_log" && fail "saving the run left by SIGTERM logged a problem"
echo "kept a best of $(file_score) and a replay of $(stat -c %s "$replay_file") bytes"

start_game
wait_for_sky
kill -INT "$e2e_pid"
wait_for_exit 10
[ "$exit_code" = "0" ] || fail "SIGINT on the menu should end the game with 0, got: $exit_code"
pass
