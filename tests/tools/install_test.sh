#!/bin/sh
# cmake --install into a temporary prefix places the program (when it is
# built), quillctl and both libraries, and the installed programs find the
# libraries there, not in the build tree. With the program come the menu
# entry (valid for desktop-file-validate), the "*.dvd" file type and the icon.
set -u
build=$1 source=$2 libdir=$3 with_program=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix="$dir/prefix"

cmake --install "$build" --prefix "$prefix" >"$dir/log" 2>&1 || fail "install: $(cat "$dir/log")"
for f in bin/quillctl "$libdir/libquillhtml.so" "$libdir/libquillfilter.so"; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
# The run paths are relative: nothing installed points into the build tree.
for f in "$prefix/bin/"* "$prefix/$libdir/"*.so; do
    readelf -d "$f" | grep -q "$build" && fail "$f refers to the build tree"
done
ldd "$prefix/bin/quillctl" | grep -q "$prefix/bin/../$libdir/libquillfilter.so" ||
    fail "installed quillctl does not load the installed library: $(ldd "$prefix/bin/quillctl")"
"$prefix/bin/quillctl" create "$dir/x.dvd" >/dev/null || fail "installed quillctl does not run"

# The file type and the menu entry, as files in the source tree.
desktop-file-validate "$source/res/quill.desktop" || fail "desktop file"
mkdir -p "$dir/mime/packages"
cp "$source/res/quill-mime.xml" "$dir/mime/packages/quill.xml"
update-mime-database "$dir/mime" 2>/dev/null || fail "MIME type does not compile"
grep -qx "50:application/x-dvd-quill:\*.dvd" "$dir/mime/globs2" || fail "MIME glob: $(cat "$dir/mime/globs2")"
grep -qx "MimeType=application/x-dvd-quill;" "$source/res/quill.desktop" || fail "desktop file names another type"
appstreamcli validate --no-net "$source/res/quill.metainfo.xml" >"$dir/appstream" 2>&1 ||
    fail "AppStream metadata: $(cat "$dir/appstream")"
grep -q "<launchable type=\"desktop-id\">quill.desktop</launchable>" "$source/res/quill.metainfo.xml" ||
    fail "AppStream metadata names another desktop file"

if [ "$with_program" = 1 ]; then
    for f in bin/quill share/applications/quill.desktop share/mime/packages/quill.xml \
             share/icons/hicolor/scalable/apps/quill.svg share/icons/hicolor/48x48/apps/quill.png \
             share/icons/hicolor/256x256/apps/quill.png share/metainfo/org.dvdquill.Quill.metainfo.xml; do
        [ -f "$prefix/$f" ] || fail "not installed: $f"
    done
    ldd "$prefix/bin/quill" | grep -q "$prefix/bin/../$libdir/libquillhtml.so" ||
        fail "installed quill does not load the installed library"
    ldd "$prefix/bin/quill" | grep -q "not found" && fail "installed quill misses a library"
    desktop-file-validate "$prefix/share/applications/quill.desktop" || fail "installed desktop file"
    grep -q "^Exec=quill %f$" "$prefix/share/applications/quill.desktop" || fail "Exec line"
    if [ -d "$source/res/Themes/Default" ]; then
        [ -f "$prefix/share/quill/Themes/Default/dvd.html" ] || fail "themes not installed"
    fi
    if [ -f "$source/res/no_cover.gif" ]; then
        [ -f "$prefix/share/quill/no_cover.gif" ] || fail "no-cover picture not installed"
    fi
fi
echo ok
