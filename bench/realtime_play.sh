#!/bin/sh
# Real-time play, measured as whole processes: gunks runs kdz in a window on
# a virtual X display with sound on (the kit renders music and effects and
# SDL plays them through its file-writing audio driver, paced like a
# device). Keys go in through the X test extension. The script walks the
# menus into the first challenge of the free data set, fires once, pauses
# the game for PAUSE_SECONDS, then lets it play on for PLAY_SECONDS (she
# stands; a creature that reaches her starts the attempt again). For each phase and process it prints the share of one core
# (user + system), and at the end each process's peak resident memory.
#
# By hand, not in CI:  bench/realtime_play.sh [build folder, default build/release]
# Needs Xvfb and xdotool (Debian: xvfb, xdotool). Overrides:
#   PLAY_SECONDS (30), PAUSE_SECONDS (15), WHOLE_FONT (1: no music font, songs from
#   the whole host SoundFont), RENDER_DRIVER (SDL_RENDER_DRIVER to force,
#   e.g. opengl or software), DISPLAY_NUMBER (77), SHOTS (a folder: the screen
#   at the end of each phase as an X window dump, needs xwd).
set -eu

build=${1:-build/release}
play=${PLAY_SECONDS:-30}
pause=${PAUSE_SECONDS:-15}
number=${DISPLAY_NUMBER:-77}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done
[ -x "$build/gunks" ] && [ -x "$build/kdz" ] && [ -f "$build/game/image.pud" ] || {
  echo "build the release preset first ($build/gunks, kdz, game/)" >&2
  exit 2
}

work=$(mktemp -d)
xvfb=''
gunks=''
finish() {
  [ -n "$gunks" ] && kill "$gunks" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT INT TERM

cp "$build/gunks" "$build/kdz" "$build"/game/*.pud "$work"/
for module in "$build"/kdz_*.so "$build"/kdz_music.sf2; do [ -f "$module" ] && cp "$module" "$work"/; done
# For comparison: songs from the whole host font, as without a music font.
[ "${WHOLE_FONT:-0}" = 1 ] && rm -f "$work/kdz_music.sf2"
# Music and effects on, the default card, keyboard only.
echo "4 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1" > "$work/dodooby"

# The display tells on this pipe when it is ready.
mkfifo "$work/ready"
Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -displayfd 3 3>"$work/ready" 2>/dev/null &
xvfb=$!
read -r _ < "$work/ready"
export DISPLAY=":$number"

export KDZ_BACKEND=sdl
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
[ -n "${RENDER_DRIVER:-}" ] && export SDL_RENDER_DRIVER="$RENDER_DRIVER"
(cd "$work" && exec ./gunks) &
gunks=$!

# The game's window, found by its process (its title is the game's).
kdz=''
while [ -z "$kdz" ]; do
  kdz=$(pgrep -P "$gunks" -x kdz | head -n 1 || true)
  [ -n "$kdz" ] && break
  kill -0 "$gunks" 2>/dev/null || { echo "gunks ended before it started kdz" >&2; exit 1; }
  sleep 0.01
done
window=$(xdotool search --sync --pid "$kdz" | head -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null || true
start=$(date +%s%N)

# Waits until machine tick $1 (1/140 s since the window opened).
at_tick() {
  due=$((start + $1 * 1000000000 / 140))
  now=$(date +%s%N)
  [ "$now" -lt "$due" ] && sleep "$(echo "($due - $now) / 1000000000" | bc -l)"
  return 0
}
# A key held for a tenth of a second: long enough for a frame to see it.
key() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }

at_tick 300; key space      # past the introduction
at_tick 1200; key 1         # slot 1
at_tick 1400; key a         # named A
at_tick 1500; key Return
at_tick 1700; key Up        # NEW GAME
at_tick 1800; key Up
at_tick 2000; key Return
at_tick 3100; key space     # any key to begin
at_tick 3400; key space     # one flame for the creature
at_tick 3500; key p         # the pause key
sleep 1

cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
phase() {
  name=$1 seconds=$2
  k0=$(cpu "$kdz"); g0=$(cpu "$gunks"); t0=$(date +%s%N)
  sleep "$seconds"
  k1=$(cpu "$kdz"); g1=$(cpu "$gunks"); t1=$(date +%s%N)
  awk -v n="$name" -v k=$((k1 - k0)) -v g=$((g1 - g0)) -v t=$((t1 - t0)) -v hz="$hz" 'BEGIN {
    s = t / 1e9
    printf "%-7s %5.1f s   kdz %5.2f%%   gunks %5.2f%%   both %5.2f%% of one core\n", n, s,
           100 * k / hz / s, 100 * g / hz / s, 100 * (k + g) / hz / s }'
  [ -n "${SHOTS:-}" ] && xwd -root -silent -out "$SHOTS/$name.xwd"
  return 0
}
phase paused "$pause"
key p                       # and on again
phase play "$play"
peak() { awk '/VmHWM/ {printf "%.1f MiB", $2 / 1024}' "/proc/$1/status"; }
echo "peak    kdz $(peak "$kdz")   gunks $(peak "$gunks")"
kill "$kdz"
wait "$gunks" 2>/dev/null || true
gunks=''
