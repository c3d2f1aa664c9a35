#!/bin/sh
# Takes every play shot at 800x600, 1024x768 and 1920x1080 under Xvfb.
#   tools/play-shots/run-all.sh <build folder> <output folder> [shot ...]
set -eu
build=${1:?build folder}
out=${2:?output folder}
shift 2
tool="$build/tools/play-shots/quorbel-play-shots"
mkdir -p "$out"
shots=${*:-$("$tool" --list)}
for size in 800x600 1024x768 1920x1080; do
  for shot in $shots; do
    xvfb-run -a -s "-screen 0 ${size}x24" "$tool" "$shot" "$out/$shot-$size.png"
    echo "$out/$shot-$size.png"
  done
done
