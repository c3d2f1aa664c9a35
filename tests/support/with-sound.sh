#!/bin/bash
# Usage: with-sound.sh MIN_SECONDS command [args...]
# Runs a test program with a sound server of its own (scripts/sound-server) and fails unless
# the program passed and what the server's device heard holds at least MIN_SECONDS of sound:
# a run that never reached the device fails here, not only one that crashed.
set -u
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
min=$1
shift
recording=$(mktemp "${TMPDIR:-/tmp}/heard.XXXXXX.raw") || exit 2
trap 'rm -f "$recording"' EXIT
"$scripts/sound-server" --record "$recording" "$@"
rc=$?
[ "$rc" = 0 ] || exit "$rc"
heard=$("$scripts/heard-seconds" "$recording")
echo "the sound device heard $heard s of sound"
if ! awk -v h="$heard" -v m="$min" 'BEGIN { exit !(h >= m) }'; then
  echo "SOUND FAIL: less than $min s of sound reached the device"
  exit 1
fi
