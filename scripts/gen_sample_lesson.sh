#!/usr/bin/env bash
# Makes assets/Lessons/Sample Lesson, the enciphered sample lesson, from its readable source
# assets/lesson-src/Sample Lesson.txt with the lesson tool of a build folder (default: build).
# Its media come from scripts/gen_lesson_media.py. Both results are committed.
#
#   scripts/gen_sample_lesson.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target quorbel-lesson-make
tool=$(find "$build" -type f -name quorbel-lesson-make -perm -u+x | head -1)
[ -n "$tool" ] || { echo "no quorbel-lesson-make in $build"; exit 1; }
"$tool" "$root/assets/lesson-src/Sample Lesson.txt" "$root/assets/Lessons/Sample Lesson"
