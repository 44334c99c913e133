# The main menu as a player uses it with a real mouse: "START GAME" grows under the
# pointer, "CREDITS" opens the credits over a darkened sky, a fresh click comes back,
# and "QUIT GAME" ends the game at once.
source "$(dirname "$0")/e2e_lib.sh" "$@"

# The strip left of "START GAME" at rest (x 515 to 765), inside it once grown to 1.2 times.
# The cream button is redder than blue; the sky and the clouds behind it never are.
grown_strip="20x40+493+430"
cream_in() { echo $(( $(region_mean "$1" "$grown_strip" r) - $(region_mean "$1" "$grown_strip" b) )); }
whole_sky="1280x720+0+0"

start_game
move_to 100 100
rest=$(screenshot rest)
move_to 640 450
hover=$(screenshot hover)
keep_shot "$hover" menu_hover
echo "red minus blue in the strip: $(cream_in "$rest") at rest, $(cream_in "$hover") under the pointer"
[ "$(cream_in "$rest")" -lt 0 ] || fail "the strip beside START GAME should show sky at rest"
[ "$(cream_in "$hover")" -gt 15 ] || fail "START GAME did not grow under the pointer"

menu_blue=$(region_mean "$rest" "$whole_sky" b)
move_to 640 520
click_left
pause 0.3  # the overlay fades in over a quarter of a second
credits=$(screenshot credits)
keep_shot "$credits" credits
credits_blue=$(region_mean "$credits" "$whole_sky" b)
[ "$credits_blue" -lt $((menu_blue - 40)) ] || fail "the credits did not darken the sky (blue $menu_blue -> $credits_blue)"

move_to 200 650
click_left
back=$(screenshot back)
back_blue=$(region_mean "$back" "$whole_sky" b)
[ "$back_blue" -gt $((credits_blue + 40)) ] || fail "a fresh click did not return to the menu (blue $credits_blue -> $back_blue)"

move_to 640 590
xdotool mousedown 1 sleep 0.05 mouseup 1
wait_for_exit 1
[ "$exit_code" = "0" ] || fail "QUIT GAME should end the game with exit code 0 within a second, got: $exit_code"
echo "PASS"
