# shellcheck shell=bash source-path=SCRIPTDIR
# A lost run watched again, as a player does it: a run played to its game over with the
# real keyboard and mouse, then R: "REPLAY" shows in the corner, F held watches it four
# times as fast, and the run's own game-over screen comes back with the same final score,
# nothing in the log saying the replay went another way. Then the replay file the game kept
# is dropped on the menu of the game started afresh (through the preload shim, which pushes
# SDL's own drop event: xdotool cannot drag a file) and plays to the same final score.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

replay_file="$e2e_dir/game/resources/last-run.vlkreplay"

# The final-score line's orange letters as a black-and-white mask.
final_mask() {
  convert "$1" -crop "$final_band" +repage -fx "r > 0.75 && g > 0.35 && g <= 0.65 && b <= 0.5" "$2"
}
# After the count-up (two seconds) and the headline, the final score stands.
final_score_shot() {
  wait_for_screen 8 "the game-over headline did not show" any_headline
  game_sleep 2.5
  screenshot "$1"
}
# WHAT (a replay) watched with F held until the game-over screen is back without the
# caption: it shows the run's own final score, and the log says nothing of the replay
# going another way. NAME names the screenshots kept.
watch_fast_to_the_runs_end() {
  local what="$1" name="$2" shot
  key_down f
  wait_for_screen 120 "$what did not end at the run's game-over screen" back_from_replay
  key_up f
  shot=$(final_score_shot "${name}_over")
  keep_shot "$shot" "${name}_over"
  final_mask "$shot" "$e2e_dir/$name.png"
  same_line "final-score lines" "$e2e_dir/run.png" "$e2e_dir/$name.png" ||
    fail "$what's game-over screen does not show the run's final score"
  if grep -q "REPLAY: diverged" "$e2e_log"; then fail "$what went another way than the run"; fi
}
quit_with_escape() {
  hold_key Escape
  wait_for_exit 10
  [ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
}

start_and_begin_play
score_a_dodge_then_lose
run_over=$(final_score_shot run_over)
keep_shot "$run_over" replay_run_over
final_mask "$run_over" "$e2e_dir/run.png"
[ -f "$replay_file" ] || fail "no $replay_file after the game over"
echo "the kept replay: $(stat -c %s "$replay_file") bytes"

hold_key r
wait_for_screen 5 "R did not start the replay" replay_caption_shows
keep_shot "$e2e_last_shot" replay_watching
watch_fast_to_the_runs_end "the replay" replay
quit_with_escape

# The kept file, dropped on the menu of the game started again.
pad_script="$e2e_dir/pad.txt"
printf 'wait 30\ndrop %s\n' "$replay_file" >"$pad_script"
preload_shim "$pad_script"
start_game
wait_for_screen 20 "the dropped replay did not start" replay_caption_shows
keep_shot "$e2e_last_shot" replay_dropped
watch_fast_to_the_runs_end "the dropped replay" dropped
quit_with_escape
pass
