#!/usr/bin/env bash
# Builds the Debian package from build/ and checks it: the exact file list, the
# icon sizes, the dependencies, that they resolve in the archive, the packaged
# psr-calc, the manual pages, the desktop entry, the AppStream metainfo and lintian.
# PSR_BUILD_DIR=/some/dir packages an existing build there instead of build/.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages.sh dpkg-dev file lintian desktop-file-utils man-db jq appstream python3
work=$(mktemp -d /tmp/psr-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "50-package: $*" >&2; exit 1; }

# Brings the build up to date (a no-op right after scripts/test.sh built it).
build_dir=${PSR_BUILD_DIR:-build}
if [ "$build_dir" = build ]; then
  scripts/build.sh >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the build failed"; }
else
  cmake --build "$build_dir" -j"$(nproc)" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the build failed"; }
fi
build_dir=$(realpath "$build_dir")

(cd "$build_dir" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
deb="$work/out/psr-designer_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb; cpack made: $(ls "$work/out")"
echo "built $(basename "$deb")"

# 1. Every regular file in the package, nothing more and nothing less: a new
#    install rule anywhere in the tree shows up here and must be added on purpose.
sizes="16 22 24 32 48 64 128 256"
{
  printf '%s\n' /usr/bin/psr-calc /usr/bin/psr-designer \
    /usr/share/applications/psr-designer.desktop \
    /usr/share/metainfo/io.github.psr_designer.PsrDesigner.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/psr-designer.svg \
    /usr/share/man/man1/psr-calc.1.gz /usr/share/man/man1/psr-designer.1.gz \
    /usr/share/doc/psr-designer/copyright /usr/share/doc/psr-designer/changelog.gz \
    /usr/share/doc/psr-designer/examples/signoff-profile.json \
    /usr/share/applications/psr-workbench.desktop /usr/share/psr-designer/web/index.html \
    /usr/share/psr-designer/web/workbench.js /usr/share/psr-designer/web/psr-workbench.js \
    /usr/share/psr-designer/web/psr-workbench-http.js /usr/share/psr-designer/web/psr-workbench-http.wasm \
    /usr/share/lintian/overrides/psr-designer
  for s in $sizes; do echo "/usr/share/icons/hicolor/${s}x${s}/apps/psr-designer.png"; done
} | sort >"$work/expected"
dpkg-deb --fsys-tarfile "$deb" | tar -tvf - | awk '$1 ~ /^-/ { sub(/^\./, "", $6); print $6 }' | sort >"$work/actual"
diff -u "$work/expected" "$work/actual" || fail "the package's file list differs from the expected one (- expected, + packaged)"

# 2. Every PNG icon is as large as the directory it lies in says, and the
#    programs are executable for everyone.
dpkg-deb -x "$deb" "$work/root"
for s in $sizes; do
  png="$work/root/usr/share/icons/hicolor/${s}x${s}/apps/psr-designer.png"
  file -b "$png" | grep -q "PNG image data, $s x $s," || fail "icon ${s}x${s} is $(file -b "$png")"
done
for exe in psr-calc psr-designer; do
  [ "$(stat -c %a "$work/root/usr/bin/$exe")" = 755 ] || fail "/usr/bin/$exe is not mode 755"
done

# 3. Dependencies: the shared libraries come from dpkg-shlibdeps, with the
#    version bounds it computes; the Qt platform plugins and the CJK font are
#    named by hand because the window loads them at run time, and xdg-utils
#    because the workbench's desktop entry runs xdg-open.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for pattern in 'libc6 (>= ' 'libstdc++6 (>= ' 'libqt6core6 (>= ' 'libqt6gui6 (>= ' 'libqt6widgets6 (>= ' \
               'qt6-qpa-plugins' 'fonts-wqy-microhei' 'xdg-utils'; do
  grep -qF "$pattern" <<<"$depends" || fail "Depends lacks '$pattern'"
done
apt-get install --simulate -qq "$deb" >"$work/simulate.log" 2>&1 ||
  { cat "$work/simulate.log"; fail "the package's dependencies do not resolve in the archive"; }
changelog_version=$(dpkg-parsechangelog -l packaging/changelog -S Version)
[ "$changelog_version" = "$version" ] ||
  fail "packaging/changelog's latest entry is $changelog_version, the project is $version: add an entry"

# 4. The packaged, stripped psr-calc gives the worked example of the design, and
#    the manual page shows it as it is; every session that the manual page
#    and the README show prints what they show.
jq -r '.design.results | to_entries[] | "\(.key)=\(.value)"' tests/data/worked_examples.json >"$work/example"
LC_ALL=C "$work/root/usr/bin/psr-calc" design | sed -n '/^n=/,/^Rup=/p' >"$work/design"
diff -u "$work/example" "$work/design" || fail "the packaged psr-calc does not give the worked example"
sed -n '/^n=/,/^Rup=/p' packaging/psr-calc.1 | diff -u "$work/example" - ||
  fail "the example of psr-calc.1 differs from the worked example (tests/data/worked_examples.json)"
python3 scripts/documented-sessions.py "$work/root/usr/bin/psr-calc" packaging/psr-calc.1 README.md ||
  fail "a session shown in psr-calc.1 or the README prints something else"

# 5. The manual pages format without a warning; the desktop entries and the
#    AppStream metainfo validate.
for page in psr-calc psr-designer; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$work/root/usr/share/man/man1/$page.1.gz" \
    >/dev/null 2>"$work/man.log"
  [ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "man $page gives warnings"; }
done
for entry in psr-designer psr-workbench; do
  desktop-file-validate "$work/root/usr/share/applications/$entry.desktop" || fail "the desktop entry $entry does not validate"
done
grep -qx 'Exec=xdg-open /usr/share/psr-designer/web/index.html' "$work/root/usr/share/applications/psr-workbench.desktop" ||
  fail "the PSR Workbench entry does not open the installed page"
# --no-net: the screenshot's address is not fetched, so the check needs no network.
appstreamcli validate --no-net "$work/root/usr/share/metainfo/io.github.psr_designer.PsrDesigner.metainfo.xml" ||
  fail "the AppStream metainfo does not validate"

# 6. lintian: errors and warnings fail the check. The informational tags are
#    printed too; today they are the hardening flags that Debian's own builds
#    add (fortify, bind-now), the compiler's .comment note left by strip, and
#    the workbench's index.html, which lintian takes for documentation.
lintian --fail-on error,warning --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian reports errors or warnings"
echo "50-package: ok"
