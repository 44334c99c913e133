# ESC ends the game from the credits as from every screen.
source "$(dirname "$0")/e2e_lib.sh" "$@"

start_game
move_to 640 520
click_left
pause 0.3
press_key Escape
wait_for_exit 3
[ "$exit_code" = "0" ] || fail "ESC should end the game from the credits with exit code 0, got: $exit_code"
echo "PASS"
