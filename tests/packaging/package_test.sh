#!/usr/bin/env bash
# Builds the Debian package from this build and checks what it installs and what it depends on.
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/orlena_*.deb)
failed=0
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/orlena ./usr/bin/orlena-admin ./usr/share/applications/orlena.desktop \
         ./usr/share/icons/hicolor/scalable/apps/orlena.svg; do
  grep -qx "$f" <<<"$files" || { echo "missing from the package: $f"; failed=1; }
done
if grep -E 'test_|_bench|\.a$|/include/' <<<"$files"; then
  echo "the package carries files of the build only"; failed=1
fi
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6sql6 libqt6sql6-ibase libqt6printsupport6 libqt6serialport6 libfbclient2 \
         firebird3.0-server-core firebird3.0-utils libsodium23 libzxing2 qt6-qpa-plugins fonts-dejavu-core \
         qt6-translations-l10n; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || { echo "not among the dependencies: $p ($depends)"; failed=1; }
done
[ "$(dpkg-deb -f "$deb" Package)" = orlena ] || { echo "package name"; failed=1; }
if command -v desktop-file-validate >/dev/null; then
  dpkg-deb -x "$deb" "$work/root"
  desktop-file-validate "$work/root/usr/share/applications/orlena.desktop" || failed=1
fi
if [ $failed -eq 0 ]; then echo "package ok: $(basename "$deb")"; fi
exit $failed
