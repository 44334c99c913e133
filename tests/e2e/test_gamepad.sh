# shellcheck shell=bash source-path=SCRIPTDIR
# The game with a gamepad alone, on a controller that exists only in software (SDL's
# virtual controller, preloaded by gamepad_shim.c) and is plugged in after the game has
# started: the d-pad walks the menu's focus and A presses, into the credits and back and
# into a run; the intro shows the gamepad's controls card and Start begins play; the stick
# turns the fighter, A fires, B drops a flare, and circling with the gun firing outlasts a
# missile.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

use_pad

# The strips beside a button at rest, inside it once the focus has grown it 1.2 times:
# cream is redder than blue, the sky and the clouds behind it never are.
start_strip="20x40+493+430"
credits_strip="15x24+523+508"
cream_in() {
  local r b
  read -r r _ b <<<"$(region_colour "$1" "$2")"
  echo $((r - b))
}
focus_on_start() { [ "$(cream_in "$1" "$start_strip")" -gt 15 ] && [ "$(cream_in "$1" "$credits_strip")" -lt 0 ]; }
focus_on_credits() { [ "$(cream_in "$1" "$credits_strip")" -gt 15 ] && [ "$(cream_in "$1" "$start_strip")" -lt 0 ]; }
# The d-pad on the gamepad's card, where the keyboard's card shows its dark panel.
gamepad_card_shows() { [ "$(count_in_box "$1" "36x36+398+270" 85 100 60 90 25 60)" -gt 300 ]; }
# The gun's shots: small yellow streaks anywhere over the field.
bullets_in() { count_in_box "$1" "1280x440+0+140" 85 100 60 90 25 60; }
shots_show() { [ "$(bullets_in "$1")" -gt 5 ]; }
whole_sky="1280x720+0+0"
blue_of() { region_mean "$1" "$whole_sky" b; }
bluer_than() { [ "$(blue_of "$2")" -gt "$1" ]; }
darker_than() { [ "$(blue_of "$2")" -lt "$1" ]; }

start_game
wait_for_sky
menu_blue=$(blue_of "$e2e_last_shot")
grep -q "virtual controller attached" "$e2e_log" && fail "the controller was there before the test plugged it in"
pad plug
pad_press down
wait_for_screen 5 "d-pad down did not put the focus on START GAME" focus_on_start
keep_shot "$e2e_last_shot" pad_menu_start
grep -q "virtual controller attached" "$e2e_log" || fail "the shim did not attach the virtual controller"
pad_press down
wait_for_screen 5 "d-pad down did not move the focus to CREDITS" focus_on_credits
keep_shot "$e2e_last_shot" pad_menu_credits

pad "down a"
wait_for_screen 5 "A on CREDITS did not open the credits" darker_than $((menu_blue - 60))
pad "up a"
pad "wait 6"
pad_press a
wait_for_screen 5 "A did not leave the credits" bluer_than $((menu_blue - 30))
pad_press up
wait_for_screen 5 "d-pad up did not move the focus back to START GAME" focus_on_start
pad "down a"
wait_for_screen 10 "A on START GAME did not start a run" menu_gone
pad "up a"

wait_for_screen 20 "the control picture did not rise with the third intro message" controls_show
game_sleep 1.2
intro=$(screenshot intro)
keep_shot "$intro" pad_intro
gamepad_card_shows "$intro" || fail "the intro showed the keyboard's card to a player on a gamepad"

pad "down start"
wait_for_screen 5 "Start did not begin play (no score line)" score_line_shows
pad "up start"
# Flying straight, the fighter's picture stays the same; a cloud drifting over it changes its
# square for a second or so. The fighter is exposed to the missiles meanwhile, so the shots
# are taken first and judged once it circles: a loaded machine, where judging a shot takes
# a second of play, cannot keep it flying straight that long.
play_start=$(screenshot play_start)
straight=()
for i in 1 2 3 4 5 6 7 8; do
  game_sleep 0.3
  straight+=("$(screenshot "straight_$i")")
done
# Stick fully left and A: the fighter circles with its gun firing.
pad "axis lx -32768"
pad "down a"
game_sleep 0.4
turning_a=$(screenshot turning_a)
game_sleep 0.3
turning_b=$(screenshot turning_b)

keep_shot "$play_start" pad_play_start
[ "$(bullets_in "$play_start")" -lt 3 ] || fail "shots flew before the gun was fired"
flare_ready "$play_start" || fail "no flare was ready as play began"
# The calmest pair of shots 0.3 s of play apart stands for flying straight.
straight_change=$(calmest_fighter_change "$play_start" "${straight[@]}")
keep_shot "$turning_b" pad_turning
turning_change=$(fighter_change "$turning_a" "$turning_b")
echo "the fighter's picture changed by $straight_change flying straight, $turning_change turning"
above 0.02 "$straight_change" || fail "the fighter changed ($straight_change) while flying straight"
above "$turning_change" 0.05 || fail "the stick did not turn the fighter (change $turning_change)"
# A cloud drifting over the fighter can veil its shots for a moment: look for a while.
wait_for_screen 5 "A did not fire the gun (no shots over the field)" shots_show
pad "down b"
wait_for_screen 5 "B did not drop a flare (the flare icon stayed ready)" not_flare_ready
pad "up b"
keep_shot "$e2e_last_shot" pad_flare
wait_for_screen 60 "no missile was dodged while circling on the gamepad" scored
keep_shot "$e2e_last_shot" pad_dodged
pad "up a"
pad "axis lx 0"
# Pulled out mid-run: play pauses and stands still until the player resumes (here with P).
pad unplug
wait_for_log 5 "the shim did not detach the controller" "virtual controller detached"
expect_standing_still pad_unplugged "play went on after the controller was pulled out"
hold_key p
expect_moving_again "P did not resume play after the controller was pulled out"

hold_key Escape
wait_for_exit 10
[ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
pass
