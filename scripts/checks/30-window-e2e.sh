#!/usr/bin/env bash
# The window end to end, driven the way a person drives it: psr-designer on a
# real X server (Xvfb), real mouse clicks and key presses through the XTEST
# extension (xdotool) on 计算 and on the verification button, and every
# result box read back through the clipboard: a click into the box, ctrl+a,
# ctrl+c, then xclip. On the default inputs the 24 texts must be the worked
# examples' (tests/data/worked_examples.json); before each button is clicked,
# its first box must still hold 0.
# Needs psr-designer from scripts/build.sh in $PSR_BUILD_DIR (build/).
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
scripts/ensure-packages.sh xvfb xdotool xclip qt6-qpa-plugins jq

designer=$(realpath "${PSR_BUILD_DIR:-build}")/bin/psr-designer
work=$(mktemp -d /tmp/psr-window-e2e.XXXXXX)
xvfb_pid=""
designer_pid=""
cleanup() {
  for pid in $designer_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "30-window-e2e: FAILED: $* ($((SECONDS - started)) s)" >&2
  for f in "$work"/*.log; do
    [ -s "$f" ] && { echo "--- $(basename "$f")"; tail -n 20 "$f"; } >&2
  done
  exit 1
}
[ -x "$designer" ] || fail "no psr-designer at $designer (run scripts/build.sh first)"

# 1. An X server on a free display: Xvfb picks the number itself and writes it
#    to file descriptor 3. -noreset keeps it from resetting when its last
#    client leaves, which would make every new client wait.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -noreset -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number within 10 s"
export DISPLAY=":$(head -n 1 "$work/display")"

# 2. The window, with '.' as the decimal separator and one device pixel per
#    logical pixel, so that the layout's coordinates are the screen's.
mkdir -m 700 "$work/runtime"
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb QT_ENABLE_HIGHDPI_SCALING=0 XDG_RUNTIME_DIR="$work/runtime" "$designer" >"$work/designer.log" 2>&1 &
designer_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'PSR Designer' 2>/dev/null | head -n 1) || true
[ -n "$window" ] || fail "no window named PSR Designer within 30 s"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = 761x637 ] || fail "the window's client area is $geometry, not 761x637"
xdotool windowfocus "$window" 2>/dev/null || true  # without a window manager the pointer gives the focus anyway

# 3. Places in window client coordinates, from the form's layout. Buttons:
#    计算 at (392,0), 49x25; the verification button at (360,96) in the
#    verification panel, which lies at (0,410), 49x41. Edit boxes stand in
#    rows 24 pixels apart from a top of 4 inside their panel, 21 high: the
#    results panel at (392,31) with boxes at left 224, 81 wide; the
#    verification panel with boxes at left 224 and 616, 73 wide.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click_design() { click $((392 + 49 / 2)) $((0 + 25 / 2)); }
click_verification() { click $((0 + 360 + 49 / 2)) $((410 + 96 + 41 / 2)); }

checked=0
# box PANEL_LEFT PANEL_TOP BOX_LEFT BOX_WIDTH ROW NAME EXPECTED: selects all
# of the box's text and copies it, then reads the clipboard until it holds
# the expected text, for up to 3 s. No two boxes read one after the other
# expect the same text, so a clipboard left from the box before cannot pass.
box() {
  local x=$(($1 + $3 + $4 / 2)) y=$(($2 + 4 + 24 * $5 + 21 / 2)) name=$6 expected=$7 text=""
  xdotool mousemove --window "$window" "$x" "$y" click 1 key ctrl+a key ctrl+c
  for _ in $(seq 30); do
    text=$(xclip -o -selection clipboard 2>/dev/null) || text=""
    [ "$text" = "$expected" ] && break
    sleep 0.1
  done
  [ "$text" = "$expected" ] || fail "box $name at ($x,$y) shows '$text', expected '$expected'"
  checked=$((checked + 1))
}
results() { box 392 31 224 81 "$@"; }
verify_left() { box 0 410 224 73 "$@"; }
verify_right() { box 0 410 616 73 "$@"; }
# The text a worked example writes into the named field.
example() { jq -er --arg f "$1" '.design.results[$f] // .verification.results[$f]' tests/data/worked_examples.json; }

results 0 n 0
click_design
results 0 n "$(example n)"
results 1 Ipeak "$(example Ipeak)"
results 2 Rs "$(example Rs)"
results 3 Lp "$(example Lp)"
results 4 Np "$(example Np)"
results 5 Ns "$(example Ns)"
results 6 Nf "$(example Nf)"
results 7 Vmosds "$(example Vmosds)"
results 8 Vccd "$(example Vccd)"
results 9 Vod "$(example Vod)"
results 10 Rocc "$(example Rocc)"
results 11 Rup "$(example Rup)"

verify_left 6 zRup 0
click_verification
verify_left 6 zRup "$(example zRup)"
verify_left 7 zRocc "$(example zRocc)"
verify_left 8 lg "$(example lg)"
verify_right 0 zn "$(example zn)"
verify_right 1 zVor "$(example zVor)"
verify_right 2 zIpeak "$(example zIpeak)"
verify_right 3 zIo "$(example zIo)"
verify_right 4 zf "$(example zf)"
verify_right 5 zBm "$(example zBm)"
verify_right 6 zVds "$(example zVds)"
verify_right 7 zVccd "$(example zVccd)"
verify_right 8 zVod "$(example zVod)"

kill -0 "$designer_pid" 2>/dev/null || fail "psr-designer has exited"
echo "30-window-e2e: clicked 计算 and the verification button under Xvfb; $((checked - 2)) result boxes read through the clipboard match the worked examples ($((SECONDS - started)) s)"
