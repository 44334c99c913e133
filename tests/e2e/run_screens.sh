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
# "MISSILE DODGED +10" (or another score message) under the score line. It fades out
# fast, so even its faint letters count: anything darker than the sky's green.
# A missile crossing the band is dark too, but short: the message's letters reach into both
# its outer thirds.
score_message_shows() {
  [ "$(count_in_box "$1" "240x24+520+108" -1 100 -1 55 -1 85)" -gt 40 ] &&
    [ "$(count_in_box "$1" "80x24+520+108" -1 100 -1 55 -1 85)" -gt 5 ] &&
    [ "$(count_in_box "$1" "80x24+680+108" -1 100 -1 55 -1 85)" -gt 5 ]
}
# The score line's dark letters, "LEFT RIGHT" (screen columns), in a band wide enough for
# any score.
score_extent() {
  convert "$1" -crop 300x30+490+66 +repage -channel G -separate +channel -threshold 40% -negate \
    -format '%@' info: 2>/dev/null | awk -F'[x+]' '{ print 490 + $3, 490 + $3 + $1 - 1 }'
}
# The score is above zero: its centred line is wider on both sides than "SCORE: 0" (columns
# 596 to 682). Unlike a score message, this stays up however rarely the test looks; a
# missile crossing the band widens it on one side only.
score_counted() {
  local left right
  read -r left right <<<"$(score_extent "$1")"
  [ "$left" -lt 593 ] && [ "$right" -gt 685 ] && [ $((right - left)) -lt 160 ]
}
scored() { score_message_shows "$1" || score_counted "$1"; }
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
# A missile's marker: the cream triangle near the fighter pointing at a missile on its way.
# It grows as the missile closes in; from about 2000 world units it covers this many pixels.
missile_marker_shows() { [ "$(count_in_box "$1" "$field" 95 100 95 100 75 87)" -gt 40 ]; }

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

# From the start of the game to play, as a player gets there: "START GAME", the intro up to
# the control picture with the third message, then ENTER. INTRO_SHOT, when given, names the
# screenshot of the control picture kept for people to look at.
start_and_begin_play() {
  start_game
  wait_for_sky
  move_to 640 450
  button_down 1
  wait_for_screen 10 "START GAME did not start a run (the menu stayed)" menu_gone
  button_up 1
  wait_for_screen 20 "the control picture did not rise with the third intro message" controls_show
  [ -z "${1:-}" ] || keep_shot "$e2e_last_shot" "$1"
  key_down Return
  wait_for_screen 5 "ENTER did not start play (no score line)" score_line_shows
  key_up Return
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

# "REPLAY" in orange in the top right corner, and the game-over screen back without it.
replay_caption_shows() { [ "$(count_in_box "$1" "200x50+1056+18" 60 100 30 55 -1 40)" -gt 100 ]; }
back_from_replay() { game_over_shows "$1" && ! replay_caption_shows "$1"; }
