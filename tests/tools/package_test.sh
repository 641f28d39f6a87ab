#!/bin/sh
# cpack makes a Debian package that holds the program (when it is built),
# quillctl, both libraries, the menu entry, the "*.dvd" file type and the
# icon, and depends on the libraries the binaries use. Skipped (77) where
# the Debian packaging tools are missing.
set -u
build=$1 with_program=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool missing"; exit 77; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$dir" >"$dir/log" 2>&1 || fail "cpack: $(cat "$dir/log")"
deb=$(ls "$dir"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package: $(cat "$dir/log")"
dpkg-deb --contents "$deb" | awk '{print $6}' >"$dir/contents"
expect="./usr/bin/quillctl ./usr/lib/libquillhtml.so ./usr/lib/libquillfilter.so"
if [ "$with_program" = 1 ]; then
    expect="$expect ./usr/bin/quill ./usr/share/applications/quill.desktop ./usr/share/mime/packages/quill.xml
            ./usr/share/icons/hicolor/scalable/apps/quill.svg ./usr/share/icons/hicolor/48x48/apps/quill.png
            ./usr/share/metainfo/org.dvdquill.Quill.metainfo.xml"
fi
for f in $expect; do
    grep -qx "$f" "$dir/contents" || fail "not in the package: $f"
done
grep -q "^./usr/local" "$dir/contents" && fail "package installs under /usr/local"
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libc6 libsqlite3-0 libgumbo; do
    echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
if [ "$with_program" = 1 ]; then
    echo "$depends" | grep -q "libqt6widgets6" || fail "Depends lacks Qt: $depends"
    echo "$depends" | grep -q "qt6-qpa-plugins" || fail "Depends lacks the display plugins: $depends"
fi
[ "$(dpkg-deb --field "$deb" Package)" = "dvd-quill" ] || fail "package name"
echo ok
