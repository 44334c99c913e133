# shellcheck shell=bash source-path=SCRIPTDIR
# The real mix, recorded from a private PulseAudio server: twenty seconds of the menu,
# the intro, then thirty seconds of play as a player plays it (circling, the gun fired in
# bursts, a flare, missiles launched and dodged). No sample of the whole recording may
# reach full scale, its peak stays at or under -1 dBFS, and the menu and play sit within
# 3 dB of each other in integrated loudness, so a player who sets the volume in the menu
# is not blasted at the first shot.
source "$(dirname "$0")/audio_lib.sh" "$@"

menu_seconds=20
play_seconds=30
peak_limit_dbfs=-1.0
loudness_gap_db=3.0

start_sound_server
start_recording whole
start_game
wait_for_pulseaudio_backend
wait_for_sky

# The menu, as long as it takes to record its stretch: the menu must stay up all along.
start_recording menu
until [ "$(recorded_seconds menu)" -ge "$menu_seconds" ]; do
  kill -0 "$e2e_pid" 2>/dev/null || fail "the game ended in the menu"
  menu_gone "$(screenshot)" && fail "the menu went away by itself"
  sleep 0.5
done
stop_recording menu

begin_play
start_recording play
key_down a
flare_dropped=""
# Bursts of fire: two seconds held, one second off.
until [ "$(recorded_seconds play)" -ge "$play_seconds" ]; do
  kill -0 "$e2e_pid" 2>/dev/null || fail "the game ended during play"
  case $(($(recorded_seconds play) % 3)) in
    0 | 1) [ -n "${e2e_held_since["mouse 1"]:-}" ] || button_down 1 ;;
    2) [ -z "${e2e_held_since["mouse 1"]:-}" ] || button_up 1 ;;
  esac
  if [ -z "$flare_dropped" ] && [ "$(recorded_seconds play)" -ge 10 ]; then
    hold_button 3
    flare_dropped=yes
  fi
  sleep 0.1
done
stop_recording play
wait_for_screen 5 "the recorded stretch of play did not stay in play (every life lost?)" score_line_shows
keep_shot "$e2e_last_shot" mix_play_end
release_all
quit_promptly "at the end of the run"
stop_recording whole

for name in whole menu play; do keep_recording "$name"; done
echo "recording   seconds  peak(dBFS)  clipped  RMS(dB)  loudness(LUFS)"
for name in whole menu play; do
  "$audio_meter" "$e2e_dir/$name.raw" | awk -v n="$name" \
    '{ v[$1] = $2 } END { printf "%-10s %8s %11s %8s %8s %15s\n", n, v["seconds"], v["peak_dbfs"], v["clipped"], v["rms_db"], v["integrated_lufs"] }'
done

[ "$(recorded_seconds whole)" -ge $((menu_seconds + play_seconds)) ] ||
  fail "the whole recording holds only $(recorded_seconds whole) s"
menu_lufs=$(measure menu integrated_lufs)
play_lufs=$(measure play integrated_lufs)
for pair in "menu $menu_lufs" "play $play_lufs"; do
  awk -v l="${pair#* }" 'BEGIN { exit !(l > -50) }' ||
    fail "the ${pair% *} recording is silent (${pair#* } LUFS): the game's sound did not reach the null sink"
done
clipped=$(measure whole clipped)
[ "$clipped" -eq 0 ] || fail "$clipped samples of the recording are at full scale: the mix clips"
peak=$(measure whole peak_dbfs)
awk -v p="$peak" -v limit="$peak_limit_dbfs" 'BEGIN { exit !(p <= limit) }' ||
  fail "the mix peaks at $peak dBFS, over the $peak_limit_dbfs dBFS limit"
gap=$(awk -v m="$menu_lufs" -v p="$play_lufs" 'BEGIN { d = p - m; printf "%.2f", d < 0 ? -d : d }')
awk -v g="$gap" -v limit="$loudness_gap_db" 'BEGIN { exit !(g <= limit) }' ||
  fail "the menu ($menu_lufs LUFS) and play ($play_lufs LUFS) are $gap dB apart, more than $loudness_gap_db dB"
echo "peak $peak dBFS, menu $menu_lufs LUFS, play $play_lufs LUFS, $gap dB apart"
pass
