#!/usr/bin/env bash
# Builds and runs the libFuzzer targets of the evaluator, the lesson cipher with the lesson
# reader's split, the blackboard's layout, the arithmetic answer check, the list files with
# the rounds' line splits and the rich text reader. A manual tool, not part of `make test`: it
# needs clang (apt-get install clang).
#
#   bench/fuzz/run.sh [seconds] [target...]     targets: evaluate cipher board mathanswer
#                                               lists rtf
#                                               (default: all, in parallel)
#   JOBS=4 bench/fuzz/run.sh 600 evaluate       four fuzzing processes on one shared corpus
#
# Builds into bench/fuzz/out/ (ignored by git), works on a copy of the seed corpus there, and
# leaves any crashing input and the libFuzzer log there too. Exits non-zero on a finding.
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)
src=$(cd ../../src && pwd)
seconds=${1:-600}
jobs=${JOBS:-1}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(evaluate cipher board mathanswer lists rtf)

CXX=${CXX:-clang++}
mkdir -p out
flags=(-std=c++20 -O2 -g -fPIC -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -I"$src" $(pkg-config --cflags Qt6Core Qt6Gui))
libs=($(pkg-config --libs Qt6Core Qt6Gui))

declare -A sources=(
  [evaluate]="fuzz_evaluate.cpp $src/core/Evaluator.cpp $src/core/NumberWords.cpp $src/core/QuestionWords.cpp"
  [cipher]="fuzz_cipher.cpp $src/core/LessonCipher.cpp $src/platform/ui/RuntimeError.cpp
            $src/lessons/LessonFile.cpp $src/platform/files/TextFile.cpp
            $src/platform/files/FileErrors.cpp $src/platform/files/PathResolver.cpp
            $src/platform/files/FileOps.cpp"
  [board]="fuzz_board.cpp $src/play/BoardLayout.cpp"
  [rtf]="fuzz_rtf.cpp $src/platform/richtext/RtfReader.cpp $src/platform/files/TextFile.cpp
         $src/platform/files/FileErrors.cpp $src/platform/files/PathResolver.cpp
         $src/platform/files/SafeWrite.cpp $src/platform/files/FileOps.cpp
         $src/platform/files/AppPaths.cpp $src/platform/ui/RuntimeError.cpp"
  [mathanswer]="fuzz_mathanswer.cpp $src/play/MathAnswer.cpp"
  [lists]="fuzz_lists.cpp $src/lists/ListFile.cpp $src/lists/RecordLine.cpp
           $src/lists/SpellingListFile.cpp
           $src/quizzes/QuizFile.cpp $src/quizzes/MathQuizFile.cpp $src/core/Evaluator.cpp
           $src/core/NumberWords.cpp $src/core/QuestionWords.cpp $src/platform/files/TextFile.cpp
           $src/platform/files/FileErrors.cpp $src/platform/files/PathResolver.cpp
           $src/platform/ui/RuntimeError.cpp $src/platform/speech/SpeechText.cpp
           $src/play/SpellingRound.cpp $src/play/QuizLine.cpp"
)
declare -A extra=(
  [evaluate]="-dict=$here/evaluate.dict -max_len=120"
  [cipher]="-dict=$here/lesson.dict -max_len=600"
  [board]="-max_len=400"
  [rtf]="-dict=$here/rtf.dict -max_len=8192"
  [mathanswer]="-dict=$here/mathanswer.dict -max_len=200"
  [lists]="-dict=$here/lists.dict -max_len=4096"
)

pids=()
for t in "${targets[@]}"; do
  echo "building $t"
  # shellcheck disable=SC2086
  "$CXX" "${flags[@]}" ${sources[$t]} "${libs[@]}" -o "out/fuzz_$t"
  rm -rf "out/corpus-$t"
  mkdir -p "out/corpus-$t" "out/artifacts-$t"
  cp corpus/"$t"/* "out/corpus-$t/"
  echo "running $t for $seconds s in $jobs process(es) (logs: bench/fuzz/out/run-$t/)"
  rm -rf "out/run-$t"
  mkdir -p "out/run-$t"
  # shellcheck disable=SC2086
  (cd "out/run-$t" && ../"fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="../artifacts-$t/" -jobs="$jobs" -workers="$jobs" \
      ${extra[$t]} "../corpus-$t" > "$t.log" 2>&1) &
  pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
  t=${targets[$i]}
  ok=1
  wait "${pids[$i]}" || ok=0
  logs=(out/run-"$t"/*.log)
  if [ $ok = 1 ] && ! grep -qE "ERROR: libFuzzer|SUMMARY: .*Sanitizer|deadly signal" "${logs[@]}"; then
    echo "$t: no finding"
  else
    echo "$t: FINDING (see bench/fuzz/out/run-$t/ and out/artifacts-$t/)"
    status=1
  fi
  awk -v t="$t" '/^stat::number_of_executed_units/ {n += $2} /^stat::new_units_added/ {u += $2}
                 /^stat::peak_rss_mb/ {if ($2 > r) r = $2}
                 END {printf "  %s: %d inputs executed, %d new units, peak RSS %d MB\n", t, n, u, r}' \
    "${logs[@]}"
done
exit $status
