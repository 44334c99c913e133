# shellcheck shell=bash source-path=SCRIPTDIR
# The two volumes of the settings file, heard in the real mix: the same stretch of play (the
# gun fired in bursts, a flare dropped, missiles coming) recorded four times, with the game
# started on a settings file each time. With both volumes at 0 the recording is silence, so
# every sound, voice, loop and piece of music obeys its volume; the mix being the sum of its
# parts, the recording with the effects at 0 then holds the music alone. It must be heard,
# and sit well under the whole mix at the defaults; the effects alone must be heard too, and
# the two halves together must make the whole mix's loudness.
source "$(dirname "$0")/audio_lib.sh" "$@"

play_seconds=15
heard_above_lufs=-50   # quieter than this, a recording holds nothing worth hearing
silent_under_dbfs=-90  # a recording whose peak stays under this is silence
# The effects are most of the mix: without them it is this much quieter at least.
music_under_whole_db=3.0
# The two halves' loudness summed as powers against the whole mix's: the runs differ (the
# missiles come at other moments), so they agree only this closely.
halves_make_whole_db=1.5

# record_play NAME [LINE...]: the game started with these lines as its settings file (none:
# no file), then $play_seconds of play recorded under NAME, then ESC.
record_play() {
  local name="$1"
  shift
  rm -f "$e2e_settings"
  [ $# -eq 0 ] || write_settings "$@"
  start_game
  wait_for_pulseaudio_backend
  wait_for_sky
  begin_play
  start_recording "$name"
  key_down a
  local flare_dropped=""
  until [ "$(recorded_seconds "$name")" -ge "$play_seconds" ]; do
    kill -0 "$e2e_pid" 2>/dev/null || fail "the game ended during play ($name)"
    case $(($(recorded_seconds "$name") % 3)) in
      0 | 1) [ -n "${e2e_held_since["mouse 1"]:-}" ] || button_down 1 ;;
      2) [ -z "${e2e_held_since["mouse 1"]:-}" ] || button_up 1 ;;
    esac
    if [ -z "$flare_dropped" ] && [ "$(recorded_seconds "$name")" -ge 5 ]; then
      hold_button 3
      flare_dropped=yes
    fi
    sleep 0.1
  done
  stop_recording "$name"
  release_all
  quit_promptly "after the recording $name"
  keep_recording "$name"
}

start_sound_server
record_play defaults
record_play music_only "effects_volume = 0"
record_play effects_only "music_volume = 0"
record_play silent "music_volume = 0" "effects_volume = 0"
rm -f "$e2e_settings"

echo "recording      seconds  peak(dBFS)  RMS(dB)  loudness(LUFS)"
for name in defaults music_only effects_only silent; do
  "$audio_meter" "$e2e_dir/$name.raw" | awk -v n="$name" \
    '{ v[$1] = $2 } END { printf "%-13s %8s %11s %8s %15s\n", n, v["seconds"], v["peak_dbfs"], v["rms_db"], v["integrated_lufs"] }'
done

silent_peak=$(measure silent peak_dbfs)
awk -v p="$silent_peak" -v limit="$silent_under_dbfs" 'BEGIN { exit !(p < limit) }' ||
  fail "with both volumes at 0 the mix still peaks at $silent_peak dBFS: something ignores its volume"
whole=$(measure defaults integrated_lufs)
music=$(measure music_only integrated_lufs)
effects=$(measure effects_only integrated_lufs)
for pair in "music_only $music" "effects_only $effects"; do
  awk -v l="${pair#* }" -v min="$heard_above_lufs" 'BEGIN { exit !(l > min) }' ||
    fail "the ${pair% *} recording is silent (${pair#* } LUFS): its half of the mix is missing"
done
awk -v m="$music" -v w="$whole" -v d="$music_under_whole_db" 'BEGIN { exit !(m <= w - d) }' ||
  fail "with the effects at 0 the mix ($music LUFS) is not $music_under_whole_db dB under the whole ($whole LUFS)"
summed=$(awk -v m="$music" -v e="$effects" 'BEGIN { printf "%.2f", 10 * log(10 ^ (m / 10) + 10 ^ (e / 10)) / log(10) }')
awk -v s="$summed" -v w="$whole" -v d="$halves_make_whole_db" 'BEGIN { g = s - w; exit !(g <= d && -g <= d) }' ||
  fail "the music alone and the effects alone sum to $summed LUFS, not the whole mix's $whole LUFS"
echo "whole mix $whole LUFS; music only $music LUFS; effects only $effects LUFS (the two" \
  "summed: $summed LUFS); both at 0 peak at $silent_peak dBFS"
pass
