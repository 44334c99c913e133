#!/usr/bin/env bash
# Dependencies between the game's folders flow one way. Fails, naming the line, when a
# file includes a folder its own folder may not use.
set -euo pipefail
src="$1"

# Each folder and the folders it may include (itself, and files beside it, always).
rules='
maths: maths
assets: assets maths
input: input maths
scene: scene assets input maths
ui: ui scene assets input maths
effects: effects scene assets input maths
storage: storage maths
settings: settings storage input maths
replay: replay storage input maths
options: options settings storage ui scene assets input maths
entities: entities ui effects scene assets input maths
gameplay: gameplay options settings replay storage entities ui effects scene assets input maths
frontend: frontend options settings storage ui effects scene assets input maths
simulation: simulation gameplay options settings replay storage entities ui effects scene assets input maths
app: app simulation gameplay options settings replay storage frontend entities ui effects scene assets input maths
'

# One pass over every include line: "path:line:#include "folder/file.hpp"".
(cd "$src" && grep -rn --include='*.hpp' --include='*.cpp' '^#include "' . || true) |
  awk -v rules="$rules" '
    BEGIN {
      n = split(rules, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (split(lines[i], parts, ": ") < 2) continue
        m = split(parts[2], allowed, " ")
        for (j = 1; j <= m; j++) may[parts[1] "|" allowed[j]] = 1
      }
    }
    {
      path = $0; sub(/^\.\//, "", path)
      file = path; sub(/:.*/, "", file)
      rest = path; sub(/^[^:]*:/, "", rest)
      line = rest; sub(/:.*/, "", line)
      included = rest; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
      folder = file; sub(/\/.*/, "", folder)
      if (index(included, "/") == 0) next
      target = included; sub(/\/.*/, "", target)
      if (!((folder "|" target) in may)) {
        print file ":" line ": " folder " may not include " included
        bad = 1
      }
    }
    END {
      if (bad) exit 1
      print "layout: every include flows one way"
    }'
