#!/usr/bin/env bash
# Records the Linux game's part of the replay corpus: runs played with real input (xdotool
# on the X server in DISPLAY, and the test shim's virtual controller), each kept as the
# game keeps its last run, copied to OUT_DIR/linux-<name>.vlkreplay. Run by hand when the
# corpus is recorded anew (a new game version): see tests/corpus/README.md.
# Usage: tests/corpus/record-linux.sh BUILD_DIR OUT_DIR [NAME...]
# VELKORA_CORPUS_TAKE=N names the files linux-<name>-N: another take of the same play.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
out="$(mkdir -p "$2" && cd "$2" && pwd)"
shift 2
wanted=("$@")
export VELKORA_GAMEPAD_SHIM="${VELKORA_GAMEPAD_SHIM:-$build/tests/e2e/libvelkora_gamepad_shim.so}"
# shellcheck source=../e2e/e2e_lib.sh
source "$here/../e2e/e2e_lib.sh" "$build/velkora" "$build/resources"
# shellcheck source=../e2e/run_screens.sh
source "$here/../e2e/run_screens.sh"
# shellcheck source=corpus_lib.sh
source "$here/corpus_lib.sh"

kept="$e2e_dir/game/resources/last-run.vlkreplay"

# Ends the game with ESC (a run left mid-way is kept as quitting keeps it) and keeps the
# last run as NAME.
keep_run() {
  hold_key Escape
  wait_for_exit 20
  [ "$exit_code" = 0 ] || fail "the game did not end cleanly: $exit_code"
  copy_kept_run linux "$1"
}

# Circles with the gun firing until a missile burns out (10 points), then flies slow and
# straight into the missiles: a lost run.
circle_then_lose() {
  start_and_begin_play
  score_a_dodge_then_lose
  game_sleep 2
  keep_run circle-then-lose
}

# A short run: weaving with A and D, faster with W, left with ESC after a few seconds.
weave_and_quit() {
  start_and_begin_play
  local i
  for i in 1 2 3; do
    hold_key a 0.8
    hold_key w 0.5
    hold_key d 1.1
  done
  keep_run weave-and-quit
}

# Paused three times, one of them with the options open, a flare dropped with the right
# button, circling right with the gun in bursts for a minute, then quit.
pauses_and_flares() {
  start_and_begin_play
  key_down d
  hold_button 3
  local i
  for i in 1 2 3 4 5 6; do
    hold_button 1 3
    game_sleep 4
    if [ $((i % 2)) -eq 0 ]; then
      hold_key p
      game_sleep 1.5
      hold_key p
    fi
  done
  key_up d
  hold_key p
  wait_for_screen 5 "P did not pause" pause_menu_shows
  game_sleep 2
  hold_key p
  keep_run pauses-and-flares
}

# The whole run on the virtual controller: A on START GAME, Start to begin, the stick held
# left while A fires and B drops a flare, the right trigger for speed, then a slow straight
# line into the missiles until the run is lost.
gamepad() {
  use_pad
  start_and_begin_play_with_the_pad
  pad "axis lx -32768"
  pad "down a"
  pad_press b
  game_sleep 20
  pad "axis rt 32767"
  game_sleep 5
  pad "axis rt 0"
  pad "up a"
  pad "axis lx 0"
  pad "axis lt 32767"
  wait_for_screen 150 "missiles did not end the run" game_over_shows
  pad "axis lt 0"
  game_sleep 2
  keep_run gamepad
}

# Two runs: the first lost fast, ENTER, then the second (no intro to wait for) circled for
# half a minute with the mouse's gun and quit: the kept run is the second.
second_run() {
  start_and_begin_play
  key_down s
  wait_for_screen 150 "missiles did not end the first run" game_over_shows
  key_up s
  game_sleep 2.5
  hold_key Return
  # The intro was seen: ENTER starts play as soon as the fighter has flown in.
  game_sleep 3
  key_down Return
  wait_for_screen 20 "the next run did not reach play" score_line_shows
  key_up Return
  key_down a
  button_down 1
  game_sleep 30
  button_up 1
  key_up a
  keep_run second-run
}

# Three minutes of tight circles, turning one way then the other, the survival bonus
# coming every thirty seconds, then quit.
long_circles() {
  start_and_begin_play
  local i
  for i in 1 2 3 4 5 6; do
    key_down a
    button_down 1
    game_sleep 15
    button_up 1
    key_up a
    key_down d
    game_sleep 15
    key_up d
  done
  keep_run long-circles
}

for run in circle_then_lose weave_and_quit pauses_and_flares gamepad second_run long_circles; do
  name="${run//_/-}"
  wanted "$name" || continue
  echo "== recording linux-$name"
  "$run"
done
