# shellcheck shell=bash
# What the screens of a run look like, for the end-to-end tests that play one: the menu
# gone, the intro's control picture, the score line and its messages, the game-over screen
# and its headline. Each predicate takes a screenshot's path. Source after e2e_lib.sh.

# count_in_box SHOT REGION RMIN RMAX GMIN GMAX BMIN BMAX: the pixels of a region whose
# channels all lie in MIN < value <= MAX, in percent of full scale (-1 for no lower bound).
count_in_box() {
  local shot="$1" region="$2" channel
  shift 2
  local masks=()
  for channel in R G B; do
    masks+=(\( -clone 0 -channel "$channel" -separate +channel -threshold "$1%" \))
    masks+=(\( -clone 0 -channel "$channel" -separate +channel -threshold "$2%" -negate \))
    shift 2
  done
  convert "$shot" -crop "$region" +repage "${masks[@]}" -delete 0 \
    -evaluate-sequence multiply -format '%[fx:int(mean * w * h + 0.5)]\n' info:
}
# Dark text: the score line, the intro messages, the best-score line.
dark_text=(-1 100 -1 40 -1 60)
# The score line's band at the top, and the left part of the intro messages' band beside
# it (every intro message reaches into it; the score line never does).
score_band="140x30+570+66"
intro_band="90x50+420+75"
# The control picture's dark panel left of its keys.
panel="50x100+330+240"
# The final-score line (orange) and the headline (white, or gold for a new best).
final_band="400x50+440+540"
headline_band="600x80+340+320"
# Away from the interface: where missiles and their markers show.
field="880x440+200+140"

# The menu's cream START GAME button is gone: the gameplay scene has no button there.
menu_gone() { [ "$(count_in_box "$1" "200x40+540+430" 90 100 90 100 70 90)" -lt 100 ]; }
controls_show() { [ "$(region_mean "$1" "$panel" b)" -lt 120 ]; }
score_line_shows() {
  [ "$(count_in_box "$1" "$score_band" "${dark_text[@]}")" -gt 100 ] &&
    [ "$(count_in_box "$1" "$intro_band" "${dark_text[@]}")" -lt 20 ]
}
# The score line's dark letters, "LEFT RIGHT HEIGHT" (screen columns, pixels), in a band
# wide enough for any score.
score_extent() {
  convert "$1" -crop 300x30+490+66 +repage -channel G -separate +channel -threshold 40% -negate \
    -format '%@' info: 2>/dev/null | awk -F'[x+]' '{ print 490 + $3, 490 + $3 + $1 - 1, $2 }'
}
# The score is above zero: its centred line is wider on both sides than "SCORE: 0" (columns
# 596 to 682). Unlike a score message, this stays up however rarely the test looks; a
# missile crossing the band widens it on one side only. The line swells with every new
# score, at the start of play too, when even "SCORE: 0" is wider for a moment: only the
# settled line, 20 pixels high, counts.
score_counted() {
  local left right height
  read -r left right height <<<"$(score_extent "$1")"
  [ "$left" -lt 593 ] && [ "$right" -gt 685 ] && [ $((right - left)) -lt 160 ] &&
    [ "$height" -le 21 ]
}
# A score message under the score line fades fast, and a missile crossing its band can pass
# for one; the score line itself stays wider for good once a point is counted.
scored() { score_counted "$1"; }
# The dark veil over the sky with the orange final score on it. A missile's orange trail or
# the red damage flash alone never gives both.
game_over_shows() {
  [ "$(region_mean "$1" "1280x60+0+0" b)" -lt 185 ] &&
    [ "$(count_in_box "$1" "$final_band" 75 100 35 65 -1 50)" -gt 300 ]
}
new_best_headline() {
  [ "$(count_in_box "$1" "$headline_band" 90 100 70 88 -1 60)" -gt 500 ]
}
plain_headline() {
  [ "$(count_in_box "$1" "$headline_band" 90 100 90 100 90 100)" -gt 500 ]
}
any_headline() { new_best_headline "$1" || plain_headline "$1"; }
sky_again() { [ "$(region_mean "$1" "1280x60+0+0" b)" -gt 195 ]; }
# The flare icon bottom left: light while a flare is ready, dim while it recharges.
flare_ready() { [ "$(count_in_box "$1" "64x64+58+598" 80 100 80 100 80 100)" -gt 100 ]; }
not_flare_ready() { ! flare_ready "$1"; }
# The retro screen effect's scanlines: every other line of the picture darker than the next
# (the mean difference between neighbouring lines is about 0.06 with the effect at full,
# nothing but the edges of things without it).
scanlines_show() {
  [ "$(convert "$1" -crop 1280x400+0+160 +repage \( +clone -roll +0+1 \) -compose difference \
    -composite -format '%[fx:int(mean * 1000)]\n' info:)" -gt 20 ]
}
# A missile's marker: the cream triangle near the fighter pointing at a missile on its way.
# It grows as the missile closes in; from about 2000 world units it covers this many pixels.
missile_marker_shows() { [ "$(count_in_box "$1" "$field" 95 100 95 100 75 87)" -gt 40 ]; }

# The fighter at the screen's centre: how much its picture changed between two shots
# (RMSE, 0 to 1). Flying straight it stays the same; turning, it rolls and swings round.
fighter_change() {
  convert "$1" -crop 64x64+608+328 +repage "$e2e_dir/fighter_a.png"
  convert "$2" -crop 64x64+608+328 +repage "$e2e_dir/fighter_b.png"
  # compare's status says whether the pictures differ; its output says how much.
  { compare -metric RMSE "$e2e_dir/fighter_a.png" "$e2e_dir/fighter_b.png" null: 2>&1 || true; } |
    sed -E 's/.*\(([0-9.e-]+)\).*/\1/'
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# The least change of the fighter's picture between consecutive shots: a cloud drifting
# over the fighter changes its square too, so the calmest pair stands for what the
# fighter itself did.
calmest_fighter_change() {
  local least=1 earlier="$1" later change
  shift
  for later in "$@"; do
    change=$(fighter_change "$earlier" "$later")
    above "$least" "$change" && least="$change"
    earlier="$later"
  done
  echo "$least"
}
# fighter_calm_within COUNT NAME: screenshots NAME_1, NAME_2 ... up to COUNT, 0.3 s of play
# apart, until two in a row show the fighter's picture unchanged (change under 0.02): a
# cloud can veil the fighter for a while, never for long. Prints the least change seen;
# true when it was calm.
fighter_calm_within() {
  local count="$1" name="$2" earlier later change least=1 i
  earlier=$(screenshot "${name}_0")
  for i in $(seq "$count"); do
    game_sleep 0.3
    later=$(screenshot "${name}_$i")
    change=$(fighter_change "$earlier" "$later")
    above "$least" "$change" && least="$change"
    above 0.02 "$change" && break
    earlier="$later"
  done
  echo "$least"
  above 0.02 "$least"
}

# Letters of mask $1 farther than one pixel from any letter of mask $2: zero for the same
# line drawn twice (edges blend with whatever drifts behind), hundreds for another number.
pixels_beyond() {
  convert "$1" \( "$2" -morphology Dilate Square:1 -negate \) -compose multiply -composite \
    -format '%[fx:int(mean * w * h + 0.5)]\n' info:
}
# same_line WHAT MASK1 MASK2: the two black-and-white masks of a line of text show the same
# text; says how far apart they are.
same_line() {
  local only_first only_second
  only_first=$(pixels_beyond "$2" "$3")
  only_second=$(pixels_beyond "$3" "$2")
  echo "$1: $only_first and $only_second pixels drawn in one but not the other"
  [ "$only_first" -lt 20 ] && [ "$only_second" -lt 20 ]
}

# From the start of the game to the intro's control picture, as a player gets there:
# "START GAME", then the intro up to the third message.
start_and_reach_controls() {
  start_game
  wait_for_sky
  move_to 640 450
  button_down 1
  wait_for_screen 10 "START GAME did not start a run (the menu stayed)" menu_gone
  button_up 1
  wait_for_screen 20 "the control picture did not rise with the third intro message" controls_show
}
# On to play with ENTER. INTRO_SHOT, when given, names the screenshot of the control
# picture kept for people to look at.
start_and_begin_play() {
  start_and_reach_controls
  [ -z "${1:-}" ] || keep_shot "$e2e_last_shot" "$1"
  key_down Return
  wait_for_screen 5 "ENTER did not start play (no score line)" score_line_shows
  key_up Return
}

# The same on the software controller alone: plugged in, the d-pad down to START GAME, A,
# then Start to begin play.
start_and_begin_play_with_the_pad() {
  start_game
  wait_for_sky
  pad plug
  pad_press down
  pad "down a"
  wait_for_screen 10 "A on START GAME did not start a run" menu_gone
  pad "up a"
  wait_for_screen 20 "the control picture did not rise with the third intro message" controls_show
  pad "down start"
  wait_for_screen 5 "Start did not begin play (no score line)" score_line_shows
  pad "up start"
}

# A run with points, then its end: circle left and fire until a missile runs out of fuel
# (10 points), then fly slow and straight until the missiles take the three lives.
score_a_dodge_then_lose() {
  key_down a
  button_down 1
  wait_for_screen 60 "no missile was dodged while circling" scored
  key_up a
  button_up 1
  key_down s
  wait_for_screen 120 "missiles did not end the run" game_over_shows
  key_up s
}

# --- the menus and the options screen --------------------------------------------------

# The main menu itself, nothing over it: START GAME in cream and the sky bright above it
# (the pause menu's veil darkens the sky, and its RESUME button sits where START GAME does).
main_menu_shows() { ! menu_gone "$1" && sky_again "$1"; }
# A menu button grown under the focus: cream in the strip just left of its resting edge.
# LEFT is that edge's column, Y the button's centre.
button_grown() {
  local r b
  read -r r _ b <<<"$(region_colour "$1" "15x24+$(($2 - 17))+$(($3 - 12))")"
  [ $((r - b)) -gt 15 ]
}
# main_menu_focus_on NAME SHOT: the focus has grown the main menu's button NAME: start,
# credits, quit or options.
main_menu_focus_on() {
  case "$1" in
    start) button_grown "$2" 515 450 ;;
    credits) button_grown "$2" 540 520 ;;
    quit) button_grown "$2" 540 590 ;;
    options) button_grown "$2" 540 660 ;;
    *) return 1 ;;
  esac
}
# The pause menu: its veil over the sky and MAIN MENU's cream button (the options screen
# has its CONTROLS button there, but a dark panel beside it).
pause_menu_shows() {
  [ "$(region_mean "$1" "1280x60+0+0" b)" -lt 150 ] &&
    [ "$(count_in_box "$1" "180x30+550+545" 90 100 90 100 70 90)" -gt 300 ] && ! options_shows "$1"
}
# The options screen's pages: the dark panel (inside its left border) and the yellow title.
# The first page's panel starts at x 320, the controls page's at x 120.
options_title_in() { count_in_box "$1" "$2" 90 100 70 88 -1 60; }
options_shows() {
  [ "$(region_mean "$1" "12x480+326+120" b)" -lt 70 ] &&
    [ "$(options_title_in "$1" "200x56+540+110")" -gt 200 ]
}
controls_page_shows() {
  [ "$(region_mean "$1" "12x560+126+100" b)" -lt 70 ] &&
    [ "$(options_title_in "$1" "240x44+520+24")" -gt 100 ]
}
# Rows of the first page, from 0 (MUSIC VOLUME): MUSIC VOLUME, EFFECTS VOLUME, DISPLAY,
# SCREEN EFFECT, SCREEN SHAKE, FLASHES, RUMBLE, then CONTROLS and BACK as buttons.
options_row_y() { echo $((210 + 46 * $1)); }
# options_row_focused ROW SHOT: the focus is on row ROW of the options screen's first page:
# 0 to 6 the value rows, filled with the sky's blue (the edge left of the entry's name
# too), 7 CONTROLS and 8 BACK, buttons that turn sky-blue in focus.
options_row_focused() {
  local region
  case "$1" in
    7) region="20x16+522+538" ;;
    8) region="20x16+522+598" ;;
    *) region="16x30+341+$(($(options_row_y "$1") - 15))" ;;
  esac
  options_shows "$2" && options_lit "$region" "$2"
}
options_lit() {
  local r b
  read -r r _ b <<<"$(region_colour "$2" "$1")"
  [ "$r" -lt 110 ] && [ "$b" -gt 160 ] && [ $((b - r)) -gt 90 ]
}
# The value of a row not in focus ("< 90% >") as a black-and-white mask of its light letters.
options_value_mask() {
  convert "$1" -crop "240x42+680+$(($(options_row_y "$2") - 21))" +repage \
    -fx "r > 0.6 && g > 0.6 && b > 0.6" "$3"
}
# The controls page: the action rows from 0 (SPEED UP) down, 35 pixels apart.
# cell_waiting LEFT ROW SHOT: the cell from x LEFT (470 KEYBOARD / MOUSE, 830 GAMEPAD) of the
# row waits for its key: it is yellow.
controls_row_y() { echo $((126 + 35 * $1)); }
cell_waiting() {
  [ "$(count_in_box "$3" "300x24+$1+$(($(controls_row_y "$2") - 12))" 90 100 70 88 -1 60)" -gt 3000 ]
}

# A binding refused for the menus' sake: the wine band that stands in for the controls
# page's title, reddish where the panel is dark ink (left of its centred text).
refusal_note_shows() {
  local r g b
  read -r r g b <<<"$(region_colour "$1" "160x20+170+36")"
  [ "$r" -gt $((g + 25)) ] && [ "$r" -gt $((b + 15)) ] && [ "$r" -lt 170 ]
}

# The controls page's cell from x LEFT of row ROW is in focus (sky-blue): controls_cell_focused
# LEFT ROW SHOT.
controls_cell_focused() {
  controls_page_shows "$3" && options_lit "20x16+$(($1 + 4))+$(($(controls_row_y "$2") - 8))" "$3"
}

# One press, then its effect waited for: each step is checked, so a press lost or taken
# twice shows where it happened. (The test shim keeps a held key from repeating.)
tap_until() {
  local key="$1" description="$2"
  shift 2
  hold_key "$key"
  wait_for_screen 5 "$description" "$@"
}
# From the main menu to the options screen: the first DOWN puts the focus on START GAME,
# the next ones take it past CREDITS and QUIT GAME to OPTIONS.
open_options_with_keys() {
  local button
  for button in start credits quit options; do
    tap_until Down "DOWN did not move the main menu's focus to $button" main_menu_focus_on "$button"
  done
  tap_until Return "ENTER on OPTIONS did not open the options screen" options_shows
  options_row_focused 0 "$e2e_last_shot" || fail "the options screen opened without its focus on MUSIC VOLUME"
  # The screen takes no keys in the frame after the one that opened it.
  e2e_three_frames_after "$(e2e_moment)"
}
# DOWN from row FROM to row TO of the options screen's first page.
tap_down_options() {
  local row
  for row in $(seq $(($1 + 1)) "$2"); do
    tap_until Down "DOWN did not move the options screen's focus to row $row" options_row_focused "$row"
  done
}
# "REPLAY" in orange in the top right corner, and the game-over screen back without it.
replay_caption_shows() { [ "$(count_in_box "$1" "200x50+1056+18" 60 100 30 55 -1 40)" -gt 100 ]; }
back_from_replay() { game_over_shows "$1" && ! replay_caption_shows "$1"; }
