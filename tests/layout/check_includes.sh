#!/usr/bin/env bash
# Dependencies between the game's folders flow one way. Fails, naming the line, when a
# file includes a folder its own folder may not use.
set -euo pipefail
src="$1"

allowed_for() {
  case "$1" in
    maths) echo "maths" ;;
    assets) echo "assets maths" ;;
    input) echo "input maths" ;;
    scene) echo "scene assets input maths" ;;
    ui | effects) echo "$1 scene assets input maths" ;;
    storage) echo "storage maths" ;;
    settings) echo "settings storage input maths" ;;
    replay) echo "replay storage input maths" ;;
    options) echo "options settings storage ui scene assets input maths" ;;
    entities) echo "entities ui effects scene assets input maths" ;;
    gameplay) echo "gameplay options settings replay storage entities ui effects scene assets input maths" ;;
    frontend) echo "frontend options settings storage ui effects scene assets input maths" ;;
    simulation) echo "simulation gameplay options settings replay storage entities ui effects scene assets input maths" ;;
    app) echo "app simulation gameplay options settings replay storage frontend entities ui effects scene assets input maths" ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r file; do
  folder="${file#"$src"/}"
  folder="${folder%%/*}"
  allowed="$(allowed_for "$folder")"
  while IFS= read -r line; do
    included="$(sed -E 's/^#include "([^"]+)".*/\1/' <<<"${line#*:}")"
    target="${included%%/*}"
    [ "$target" = "$included" ] && continue  # a file beside it
    ok=0
    for rule in $allowed; do
      if [ "$rule" = "$target" ] || [ "$rule" = "$included" ]; then ok=1; fi
    done
    if [ "$ok" = 0 ]; then
      echo "${file#"$src"/}:${line%%:*}: $folder may not include $included"
      status=1
    fi
  done < <(grep -n '^#include "' "$file" || true)
done < <(find "$src" -name '*.hpp' -o -name '*.cpp')
[ "$status" = 0 ] && echo "layout: every include flows one way"
exit "$status"
