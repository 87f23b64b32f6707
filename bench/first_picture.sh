#!/bin/sh
# Start-up to the first picture, as whole processes: the time from starting
# a program to the first line of its frame file (KDZ_FRAMES), read from a
# named pipe as it is written. Two cases, each run RUNS times (default 9),
# the median printed: kdz alone headless, and gunks running kdz with sound
# on (music and effects captured to a file, so the SoundFont is loaded).
#
# By hand:  bench/first_picture.sh [build folder, default build/release]
set -eu
build=${1:-build/release}
runs=${RUNS:-9}
[ -x "$build/gunks" ] && [ -x "$build/kdz" ] && [ -f "$build/game/image.pud" ] || {
  echo "build the release preset first ($build/gunks, kdz, game/)" >&2
  exit 2
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cp "$build/gunks" "$build/kdz" "$build"/game/*.pud "$work"/
for module in "$build"/kdz_*.so "$build"/kdz_music.sf2; do [ -f "$module" ] && cp "$module" "$work"/; done
echo "4 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1" > "$work/dodooby"
echo "140 close" > "$work/script.txt"
mkfifo "$work/frames"

# Milliseconds from the start of "$@" to its first picture.
first_picture() {
  start=$(date +%s%N)
  (cd "$work" && KDZ_BACKEND=headless KDZ_CLOCK=virtual KDZ_SCRIPT=script.txt KDZ_FRAMES=frames \
     KDZ_AUDIO_WAV=capture.wav exec "$@" >/dev/null 2>&1) &
  read -r _ < "$work/frames"
  end=$(date +%s%N)
  wait $! || true
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

for case in "kdz alone, headless:./kdz quorbly" "gunks with sound:./gunks"; do
  name=${case%%:*}
  command=${case#*:}
  times=''
  i=0
  while [ $i -lt "$runs" ]; do
    # shellcheck disable=SC2086
    times="$times $(first_picture $command)"
    i=$((i + 1))
  done
  echo "$name: $(echo $times | tr ' ' '\n' | median) ms to the first picture (median of $runs; all: $times)"
done
