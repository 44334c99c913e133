# shellcheck shell=bash
# What the desktop recorders share, sourced after the end-to-end helpers: copying the run a
# game kept, and picking the runs to record by name.
# Expects: kept (the game's last-run file), out (the corpus folder), wanted (the names asked
# for; none asks for every run).

# copy_kept_run PLATFORM NAME: the kept last run as PLATFORM-NAME[-TAKE].vlkreplay in the
# corpus, and the game's kept files gone for the next run.
copy_kept_run() {
  [ -f "$kept" ] || fail "no last run was kept for $2"
  local file="$out/$1-$2${VELKORA_CORPUS_TAKE:+-$VELKORA_CORPUS_TAKE}.vlkreplay"
  cp "$kept" "$file"
  local folder
  folder="$(dirname "$kept")"
  rm -f "$kept" "$folder/score.vlk" "$folder/best-run.vlkreplay"
  echo "recorded $(basename "$file"): $(stat -c %s "$file") bytes"
}

wanted() {
  [ "${#wanted[@]}" -eq 0 ] && return 0
  local name
  for name in "${wanted[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}
