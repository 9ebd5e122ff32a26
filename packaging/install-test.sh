#!/usr/bin/env bash
# Installs the Debian package on a fresh minimal Debian 12 where no build tree
# exists and checks it as a user would: psr-calc gives the worked example,
# `man psr-calc` shows the page, the desktop entry validates, and psr-designer
# opens its window on a virtual display (a screenshot is kept). Then it removes
# the package again.
#
#   packaging/install-test.sh PACKAGE.deb [SCREENSHOT.png]
#
# Needs root. The fresh system is a throwaway overlay over a minimal Debian 12
# made by debootstrap (BASE, default /var/tmp/psr-install-base, made on the
# first run); the base itself is only read.
set -euo pipefail
deb=$(realpath "${1:?usage: $0 PACKAGE.deb [SCREENSHOT.png]}")
shot=${2:-}
base=${BASE:-/var/tmp/psr-install-base}
if [ ! -x "$base/bin/bash" ]; then
  "$(dirname "$0")/../scripts/ensure-packages.sh" debootstrap
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list)
  echo "making a minimal Debian 12 in $base (once)"
  debootstrap --variant=minbase bookworm "$base" "$mirror" >/tmp/psr-install-base.log 2>&1 ||
    { echo "debootstrap failed: see /tmp/psr-install-base.log" >&2; rm -rf "$base"; exit 1; }
fi

run=$(mktemp -d /tmp/psr-install-test.XXXX)
mkdir -p "$run"/{upper,work,root}
mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/upper,workdir=$run/work" "$run/root"
cleanup() {
  for m in dev/pts dev sys proc; do umount "$run/root/$m" 2>/dev/null || umount -l "$run/root/$m" 2>/dev/null || true; done
  umount "$run/root" 2>/dev/null || umount -l "$run/root"
  rm -rf "$run"
}
trap cleanup EXIT
mount -t proc proc "$run/root/proc"
mount -t sysfs sys "$run/root/sys"
mount --bind /dev "$run/root/dev"
mount --bind /dev/pts "$run/root/dev/pts"
cp /etc/resolv.conf "$run/root/etc/resolv.conf"
mkdir -p "$run/root/test"
cp "$deb" "$run/root/test/"
# The design on the default inputs, as psr-calc prints it.
"$(dirname "$0")/../scripts/ensure-packages.sh" jq
jq -r '.design.results | to_entries[] | "\(.key)=\(.value)"' "$(dirname "$0")/../tests/data/worked_examples.json" \
  >"$run/root/test/worked-example.txt"

cat >"$run/root/test/run.sh" <<'EOF'
set -euo pipefail
cd /test
step() { echo "== $*"; }
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
step "tools of the test: a virtual display, man, the desktop entry validator"
apt-get install -y -qq --no-install-recommends xvfb xauth x11-utils x11-apps man-db desktop-file-utils >/dev/null
step "apt-get install ./$(ls *.deb) without recommended packages: Depends alone must suffice"
apt-get install -y -q --no-install-recommends ./*.deb >apt.log 2>&1 || { cat apt.log; exit 1; }
sed -n '/^The following NEW/,/^[0-9]* upgraded/p' apt.log
dpkg -s psr-designer | grep -E '^(Status|Version|Depends):'
command -v psr-calc psr-designer

step "psr-calc design: the worked example"
psr-calc design | sed -n '/^n=/,/^Rup=/p' >actual
diff -u worked-example.txt actual
cat actual

step "man psr-calc"
MANWIDTH=80 man psr-calc >man.txt 2>man.err
[ ! -s man.err ] || { cat man.err; exit 1; }
head -12 man.txt
grep -q '^JSON LINES' man.txt
grep -q 'for vor in 60 70 80 90 100; do' man.txt

step "desktop-file-validate"
desktop-file-validate /usr/share/applications/psr-designer.desktop
grep -E '^(Name|Icon|Exec|Categories)' /usr/share/applications/psr-designer.desktop
ls /usr/share/icons/hicolor/*/apps/psr-designer.*

step "psr-designer under Xvfb"
Xvfb :77 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:77
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
psr-designer >designer.log 2>&1 &
designer=$!
title=""
for _ in $(seq 100); do
  title=$(xwininfo -root -tree | grep -o '"QuenvarPSR[^"]*"' | head -1) && [ -n "$title" ] && break
  sleep 0.1
done
[ -n "$title" ] || { echo "no window appeared"; cat designer.log; exit 1; }
echo "window open: $title"
sleep 1
xwd -root -silent >screen.xwd
kill "$designer"; wait "$designer" 2>/dev/null || true
kill "$xvfb"; wait "$xvfb" 2>/dev/null || true

step "dpkg -r psr-designer"
dpkg -r psr-designer >/dev/null
if command -v psr-calc || [ -e /usr/share/applications/psr-designer.desktop ]; then echo "files left behind"; exit 1; fi
echo "removed"
EOF

chroot "$run/root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 bash /test/run.sh </dev/null
if [ -n "$shot" ]; then
  convert "xwd:$run/root/test/screen.xwd" "$shot"
  echo "screenshot: $shot"
fi
echo "install test: ok"
