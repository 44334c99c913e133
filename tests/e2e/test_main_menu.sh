# shellcheck shell=bash source-path=SCRIPTDIR
# The main menu as a player uses it with a real mouse: "START GAME" grows under the
# pointer, "CREDITS" opens the credits over a darkened sky, a fresh click comes back,
# and "QUIT GAME" ends the game at once.
source "$(dirname "$0")/e2e_lib.sh" "$@"

# The strip left of "START GAME" at rest (x 515 to 765), inside it once grown to 1.2 times.
# The cream button is redder than blue; the sky and the clouds behind it never are.
grown_strip="20x40+493+430"
cream_in() {
  local r g b
  read -r r _ b <<<"$(region_colour "$1" "$grown_strip")"
  echo $((r - b))
}
shows_cream() { [ "$(cream_in "$1")" -gt 15 ]; }
whole_sky="1280x720+0+0"
blue_of() { region_mean "$1" "$whole_sky" b; }
bluer_than() { [ "$(blue_of "$2")" -gt "$1" ]; }
darker_than() { [ "$(blue_of "$2")" -lt "$1" ]; }

start_game
wait_for_sky
rest="$e2e_last_shot"
[ "$(cream_in "$rest")" -lt 0 ] || fail "the strip beside START GAME should show sky at rest"
menu_blue=$(blue_of "$rest")

move_to 640 450
wait_for_screen 5 "START GAME did not grow under the pointer" shows_cream
keep_shot "$e2e_last_shot" menu_hover

# Each press is held until its effect shows: a slow frame cannot swallow it.
move_to 640 520
button_down 1
# The overlay fades in over a quarter of a second and takes about half the sky's blue.
wait_for_screen 5 "CREDITS did not darken the sky (menu blue $menu_blue)" \
  darker_than $((menu_blue - 60))
button_up 1
keep_shot "$e2e_last_shot" credits

move_to 200 650
button_down 1
wait_for_screen 5 "a fresh click did not return to the menu (menu blue $menu_blue)" \
  bluer_than $((menu_blue - 30))
button_up 1

move_to 640 590
button_down 1
wait_for_exit 3
button_up 1
[ "$exit_code" = "0" ] || fail "QUIT GAME should end the game with exit code 0, got: $exit_code"
pass
