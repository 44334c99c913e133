# shellcheck shell=bash source-path=SCRIPTDIR
# A run recorded with the default controls replays the same after the controls change. The
# run: circling left with the gun firing, a turn to the right, a flare, then ESC, which keeps
# it as the last run. The game is started again with a settings.ini that swaps turning left
# and right, speeding up and slowing down, the gun and the flare, and also silences the
# effects, calms the screen and turns its effect off; the kept run, dropped on the menu,
# plays to its end with nothing in the log saying it went another way.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

replay_file="$e2e_dir/game/resources/last-run.vlkreplay"

start_and_begin_play
scanlines_show "$e2e_last_shot" || fail "the retro screen effect's scanlines do not show with no settings file"
key_down a
button_down 1
game_sleep 4
key_up a
button_up 1
key_down d
game_sleep 1
key_up d
button_down 3
wait_for_screen 5 "the right mouse button did not drop a flare" not_flare_ready
button_up 3
game_sleep 1
hold_key Escape
wait_for_exit 10
[ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
[ -s "$replay_file" ] || fail "the run left with ESC was not kept as the last run"

write_settings \
  "effects_volume = 0" "screen_shake = off" "screen_effect = off" "flashes = reduced" \
  "key.turn_left = D" "key.turn_right = A" "key.speed_up = S" "key.slow_down = W" \
  "key.fire = MOUSE_RIGHT" "key.flare = MOUSE_LEFT"
pad_script="$e2e_dir/pad.txt"
printf 'wait 30\ndrop %s\n' "$replay_file" >"$pad_script"
preload_shim "$pad_script"
start_game
wait_for_screen 20 "the dropped replay did not start" replay_caption_shows
keep_shot "$e2e_last_shot" rebound_replay_playing
scanlines_show "$e2e_last_shot" && fail "the game did not read the settings file (the screen effect is still on)"
key_down f
wait_for_screen 60 "the replay did not end at the run's game-over screen" back_from_replay
key_up f
keep_shot "$e2e_last_shot" rebound_replay_over
if grep -q "SETTINGS" "$e2e_log"; then
  fail "the game did not take the settings file as written: $(grep SETTINGS "$e2e_log")"
fi
if grep -q "REPLAY: diverged" "$e2e_log"; then
  fail "the run replayed under other controls went another way: $(grep 'REPLAY: diverged' "$e2e_log")"
fi
hold_key Escape
wait_for_exit 10
[ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
pass
