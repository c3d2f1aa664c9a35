#!/usr/bin/env bash
# Select Quiz on both lesson screens and a section preview of the sample lesson in a real
# window with the real characters and no audio device: the picture tool checks every step
# (the window beside its button, the quiz in the screen's label, the player over the screen,
# the screen back with its rows and selection) and fails on any of them.
# Usage: lesson_previews.sh <quorbel-preview-shots> <program folder> <folder for pictures>
set -euo pipefail
tool=$1
program=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
QUORBEL_PROGRAM_DIR="$program" QUORBEL_TIME_SCALE=0.5 \
    "$(dirname "$0")/../../scripts/virtual-display" 1024x768x24 "$tool" "$out"
for picture in lesson-quiz-type lesson-quiz-type-creation lesson-quiz-picked lesson-preview; do
    colours=$(convert "$out/$picture.png" -format %k info:)
    if [ "$colours" -lt 8 ]; then
        echo "blank picture: $picture ($colours colours)"
        exit 1
    fi
done
echo "lesson previews: all steps passed"
