#!/usr/bin/env bash
# Fuzzes the targets of bench/fuzz with libFuzzer: the evaluator, the lesson cipher with the
# lesson reader's split, the blackboard's layout, the arithmetic answer check, the list files
# with the rounds' line splits, the rich text reader and the sound converters. A manual tool (`make test` only runs
# each target for a few seconds, without libFuzzer: fuzz/CMakeLists.txt). It needs clang and
# its libFuzzer runtime (scripts/install-deps installs both).
#
#   bench/fuzz/run.sh [seconds] [target...]     targets: the fuzz_NAME.cpp here (board cipher
#                                               evaluate lists mathanswer rtf soundcopy);
#                                               default: all,
#                                               in parallel
#   JOBS=4 bench/fuzz/run.sh 600 evaluate       four fuzzing processes on one shared corpus
#
# The targets are built by CMake from the program's own libraries, in a build folder of their
# own, bench/fuzz/out/build (ignored by git): clang, every source instrumented for libFuzzer and
# under the address and undefined behaviour sanitizers (the first build compiles the libraries
# the targets need, a few minutes; later ones only what changed; BUILD_JOBS=4 by default).
# Each target works on a copy of its seed corpus in out/ and leaves any crashing input and
# the libFuzzer log there too. Exits non-zero on a finding.
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)
root=$(cd ../.. && pwd)
seconds=${1:-600}
jobs=${JOBS:-1}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz_*.cpp; do
    t=${f#fuzz_}
    targets+=("${t%.cpp}")
  done
fi

mkdir -p out
build=$here/out/build
# Assertions stay on (no NDEBUG); UBSan findings end the run as ASan's do.
sanitize="-O2 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
          -fno-sanitize-recover=undefined"
if [ ! -f "$build/build.ninja" ]; then
  echo "configuring the fuzz build in bench/fuzz/out/build"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= \
    -DCMAKE_C_COMPILER="${CC:-clang}" -DCMAKE_CXX_COMPILER="${CXX:-clang++}" \
    -DCMAKE_C_FLAGS="${sanitize//$'\n'/ }" -DCMAKE_CXX_FLAGS="${sanitize//$'\n'/ }" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DQUORBEL_FUZZ_ENGINE=libfuzzer -DQUORBEL_BUILD_TESTS=OFF -DQUORBEL_BUILD_BENCH=ON \
    -DQUORBEL_UNITY_BUILD=ON >out/configure.log 2>&1 ||
    { cat out/configure.log; rm -f "$build/build.ninja"; exit 2; }
fi
echo "building ${targets[*]}"
cmake --build "$build" -j "${BUILD_JOBS:-4}" --target "${targets[@]/#/fuzz_}"

pids=()
for t in "${targets[@]}"; do
  rm -rf "out/corpus-$t"
  mkdir -p "out/corpus-$t" "out/artifacts-$t"
  cp corpus/"$t"/* "out/corpus-$t/"
  echo "running $t for $seconds s in $jobs process(es) (logs: bench/fuzz/out/run-$t/)"
  rm -rf "out/run-$t"
  mkdir -p "out/run-$t"
  # The dictionary and longest input, as CMake wrote them for the target.
  read -r -a options <"$build/bench/fuzz/fuzz_$t.options" || options=()
  (cd "out/run-$t" && "$build/bench/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="../artifacts-$t/" \
      -jobs="$jobs" -workers="$jobs" "${options[@]}" "../corpus-$t" >"$t.log" 2>&1) &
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
  # The figures from each fuzzing process's own log (with one process, libFuzzer also copies
  # that log into the target's, which would count it twice).
  job_logs=(out/run-"$t"/fuzz-*.log)
  [ -e "${job_logs[0]}" ] || job_logs=("out/run-$t/$t.log")
  awk -v t="$t" '/^stat::number_of_executed_units/ {n += $2} /^stat::new_units_added/ {u += $2}
                 /^stat::peak_rss_mb/ {if ($2 > r) r = $2}
                 END {printf "  %s: %d inputs executed, %d new units, peak RSS %d MB\n", t, n, u, r}' \
    "${job_logs[@]}"
done
exit $status
