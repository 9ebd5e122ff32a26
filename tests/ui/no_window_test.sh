#!/bin/sh
# psr-designer started where it cannot show its window must fail: status 1
# and one line on standard error that names the cause and what was tried.
# Usage: no_window_test.sh PSR_DESIGNER
designer=$1
failed=0
err=$(mktemp) || exit 1
trap 'rm -f "$err"' EXIT

expect() {  # expect NAME EXPECTED-TEXT COMMAND...
  name=$1 text=$2
  shift 2
  "$@" 2>"$err" >/dev/null </dev/null
  status=$?
  lines=$(wc -l <"$err")
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -qF -- "$text" "$err"; then
    echo "FAIL $name: status $status, $lines lines: $(cat "$err")"
    failed=1
  else
    echo "ok   $name: $(cat "$err")"
  fi
}

unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
expect no_display "no display to show the window on" "$designer"
expect unreachable_display "display ':999'): could not connect to display :999" env DISPLAY=:999 "$designer"
expect display_option "display ':998'): could not connect to display :998" "$designer" -display :998
expect unknown_platform "platform 'nosuchplatform', no display): Could not find the Qt platform plugin" \
  "$designer" -platform nosuchplatform
exit $failed
