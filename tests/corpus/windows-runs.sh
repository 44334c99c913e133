# shellcheck shell=bash source-path=SCRIPTDIR
# The runs record-windows.sh plays in the Windows game under Wine, one after another, each
# in a fresh start of the game; the kept last run of each is copied to VELKORA_CORPUS_OUT.
# Usage (from record-windows.sh): windows-runs.sh EXE RESOURCES [NAME...]
# VELKORA_CORPUS_TAKE=N names the files windows-<name>-N: another take of the same play.
source "$(dirname "$0")/../windows/wine_lib.sh" "$1" "$2"
source "$(dirname "$0")/corpus_lib.sh"
shift 2
wanted=("$@")
out="$VELKORA_CORPUS_OUT"
kept="$e2e_dir/game/resources/last-run.vlkreplay"

keep_run() {
  quit_promptly "after the $1 run"
  copy_kept_run windows "$1"
}

start_and_play() {
  start_windows_game
  wait_for_sky
  begin_play
}

# Circling with the gun until a missile burns out, then slow and straight into the rest.
circle_then_lose() {
  start_and_play
  score_a_dodge_then_lose
  game_sleep 2
  keep_run circle-then-lose
}

# Weaving with A and D, faster with W, left with ESC after a few seconds.
weave_and_quit() {
  start_and_play
  local i
  for i in 1 2 3; do
    hold_key a 0.8
    hold_key w 0.5
    hold_key d 1.1
  done
  keep_run weave-and-quit
}

# Circling right, a flare, the gun in bursts, paused twice, then ESC.
pauses_and_flares() {
  start_and_play
  key_down d
  hold_button 3
  local i
  for i in 1 2 3 4; do
    hold_button 1 2
    game_sleep 3
    hold_key p
    game_sleep 1
    hold_key p
  done
  key_up d
  keep_run pauses-and-flares
}

# Lost at once, ENTER, and the second run circled left for twenty seconds, then ESC.
second_run() {
  start_and_play
  key_down s
  wait_for_screen 150 "missiles did not end the first run" game_over_shows
  key_up s
  game_sleep 2.5
  hold_key Return
  game_sleep 3
  key_down Return
  wait_for_screen 20 "the next run did not reach play" score_line_shows
  key_up Return
  key_down a
  button_down 1
  game_sleep 20
  button_up 1
  key_up a
  keep_run second-run
}

# Started from the intro's START row with a click; flown straight on with the mouse's gun
# until the run is lost.
mouse_start_row() {
  start_windows_game
  wait_for_sky
  move_to 640 450
  button_down 1
  wait_for_screen 10 "START GAME did not start a run" menu_gone
  button_up 1
  wait_for_screen 20 "the control picture did not rise" controls_show
  game_sleep 1.5
  move_to 700 515
  button_down 1
  wait_for_screen 10 "the START row did not start play" score_line_shows
  wait_for_screen 240 "missiles did not end the run" game_over_shows
  button_up 1
  game_sleep 2
  keep_run mouse-start-row
}

for run in circle_then_lose weave_and_quit pauses_and_flares second_run mouse_start_row; do
  name="${run//_/-}"
  wanted "$name" || continue
  echo "== recording windows-$name"
  "$run"
done
