# shellcheck shell=bash source-path=SCRIPTDIR
# A whole run as a player plays it, with a real mouse and keyboard: "START GAME", the
# three intro messages and the control picture, ENTER, circling and firing while missiles
# come, then flying slowly and straight until missiles have taken the three lives. The
# game-over screen shows the new best score, which is kept in resources/score.vlk as four
# bytes; ENTER starts a new run whose play begins as soon as the fly-in is over, and the
# next game-over screen reads back the same best score from the file.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

score_file="$e2e_dir/game/resources/score.vlk"
# The best-score line: its text (dark red and its darker shadow) as a black-and-white mask.
best_band="400x40+440+600"

# While waiting for the game over, keeps the first screenshot that shows a missile's marker.
game_over_keeping_a_marker() {
  game_over_shows "$1" && return 0
  if [ -z "$marker_kept" ] && missile_marker_shows "$1"; then
    keep_shot "$1" run_play_missile
    marker_kept=yes
  fi
  return 1
}
best_mask() {
  convert "$1" -crop "$best_band" +repage -channel G -separate +channel -threshold 35% -negate "$2"
}
# The kept best score as a signed little-endian 32-bit number.
file_score() { od -An -t d4 --endian=little "$score_file" | tr -d ' '; }

# The intro: three messages, and the control picture with the third one (6.8 s in).
start_and_begin_play run_intro
controls_show "$e2e_last_shot" && fail "the control picture stayed up in play"

# Circle left and fire: missiles cannot follow the tight turn and run out of fuel, each
# dodge worth 10 points, so the run ends with a score to keep.
key_down a
button_down 1
marker_kept=""
deadline=$(game_deadline 60)
while :; do
  kill -0 "$e2e_pid" 2>/dev/null || fail "the game ended during play"
  shot=$(screenshot)
  if [ -z "$marker_kept" ] && missile_marker_shows "$shot"; then
    keep_shot "$shot" run_play_missile
    marker_kept=yes
  fi
  scored "$shot" && break
  before "$deadline" || fail "no missile was dodged within $(scaled 60) s of the game's clock of circling"
  sleep 0.2
done
keep_shot "$shot" run_play_scored
score_line_shows "$shot" || fail "the score line was not shown during play"
key_up a
button_up 1

# Fly slowly and straight: a missile from behind cannot catch a fighter at full speed
# before its fuel runs out, but it catches a slow one.
key_down s
wait_for_screen 120 "missiles did not end the run" game_over_keeping_a_marker
key_up s
keep_shot "$e2e_last_shot" run_game_over_start
# The new best comes with a white flash over everything, which a plain headline's test
# would take for white letters: wait for the gold ones.
wait_for_screen 8 "the first run's score was not shown as a new best" new_best_headline
# The new best's white flash fades within two seconds; then the best-score line is clear.
game_sleep 2.5
first_over=$(screenshot first_over)
keep_shot "$first_over" run_game_over
best_mask "$first_over" "$e2e_dir/best1.png"

[ -f "$score_file" ] || fail "no $score_file after a game over with a new best score"
[ "$(stat -c %s "$score_file")" -eq 4 ] || fail "$score_file is not 4 bytes long"
best=$(file_score)
echo "kept best score: $best"
[ "$best" -gt 0 ] && [ $((best % 10)) -eq 0 ] || fail "the kept best score $best is not a score the game gives"

# ENTER restarts; the intro has been seen, so ENTER starts play right after the fly-in,
# long before the third message would come.
key_down Return
wait_for_screen 10 "ENTER did not start a new run" sky_again
key_up Return
# Times on the game's clock: a loaded machine stretches the wall clock's.
read_frame_meter
restarted=$e2e_game_ms
game_sleep 0.6
deadline=$(game_deadline 6)
while :; do
  read_frame_meter
  pressed=$e2e_game_ms
  hold_key Return
  shot=$(screenshot)
  score_line_shows "$shot" && break
  controls_show "$shot" && fail "the new run went through the intro again"
  before "$deadline" || fail "ENTER did not start the new run's play"
done
# Play began at the latest with the last ENTER, well before a third message would come.
keep_shot "$shot" run_second_play
echo "second run's play began at most $((pressed - restarted)) ms of the game's clock after the restart"
[ $((pressed - restarted)) -lt 6000 ] || fail "the new run's play began only after $((pressed - restarted)) ms"

# The second run ends the same way; its screen reads the best score back from the file.
key_down s
wait_for_screen 120 "missiles did not end the second run" game_over_shows
key_up s
wait_for_screen 8 "the second game-over headline did not show" any_headline
game_sleep 2.5
second_over=$(screenshot second_over)
keep_shot "$second_over" run_second_game_over
if new_best_headline "$second_over"; then
  # Unlikely (the second run flies straight from the start), but legitimate: a new best.
  [ "$(file_score)" -gt "$best" ] || fail "a second new best was not kept"
  echo "the second run set a new best of $(file_score)"
else
  [ "$(file_score)" = "$best" ] || fail "the kept best score changed without a new best"
  best_mask "$second_over" "$e2e_dir/best2.png"
  same_line "best-score lines" "$e2e_dir/best1.png" "$e2e_dir/best2.png" ||
    fail "the best score read back from the file is not the one shown before"
fi

hold_key Escape
wait_for_exit 10
[ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
pass
