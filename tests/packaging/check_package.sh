#!/usr/bin/env bash
# Builds the Debian package into a temporary folder, unpacks it with dpkg-deb -x and
# checks it as an installation would be used:
#   check_package.sh BUILD_DIR SOURCE_DIR PACKAGE_LAUNCH_TEST
# the package's fields and files; zeznik-tool (through its link in bin) replaying a
# sample exactly as the build's tool does; the real launcher starting from the
# unpacked folder and keeping the user's data in the home folder; the launcher window
# starting the wizard from its own folder; nothing written into the program folder;
# the menu entries, the file type and the AppStream data validated.
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
launch_test=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

echo "== building the package"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    fail "cpack"
}
debs=("$work"/out/zeznik-2016_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single zeznik-2016_*.deb in the output"
deb=${debs[0]}
echo "$(basename "$deb")"
[[ $(basename "$deb") == zeznik-2016_*_$(dpkg --print-architecture).deb ]] || fail "package file name"

echo "== fields"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libc6 libqt6core6 libqt6widgets6 libqt6printsupport6 libsodium23 libzip4 libsqlite3-0 \
    fonts-liberation2 fonts-crosextra-carlito fonts-dejavu-core qt6-translations-l10n; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
done
[ "$(dpkg-deb -f "$deb" Package)" = zeznik-2016 ] || fail "package name"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
for script in postinst postrm; do
    dpkg-deb -I "$deb" "$script" >"$work/$script" || fail "no $script"
    for refresh in update-desktop-database update-mime-database; do
        grep -q "$refresh" "$work/$script" || fail "$script does not run $refresh"
    done
done

echo "== files"
root=$work/root
dpkg-deb -x "$deb" "$root"
folder=$root/opt/zeznik-2016
for file in launcher zeznik zeznik-tool; do
    [ -x "$folder/$file" ] || fail "$file is not an executable in the program folder"
done
for file in scripts.pak patterns.pak licencja.rtf Dane/us.pit Dane/powitanie.html PAKIET_SYSTEMOWY.txt; do
    [ -f "$folder/$file" ] || fail "$file missing from the program folder"
done
[ "$(readlink "$root/usr/bin/zeznik-tool")" = ../../opt/zeznik-2016/zeznik-tool ] || fail "bin/zeznik-tool link"
share=$root/usr/share
for file in applications/pl.zeznik.Zeznik2016.desktop applications/pl.zeznik.Zeznik2016.Wizard.desktop \
    mime/packages/pl.zeznik.Zeznik2016.xml metainfo/pl.zeznik.Zeznik2016.metainfo.xml doc/zeznik-2016/copyright; do
    [ -f "$share/$file" ] || fail "$file missing"
done
for size in 16 22 24 32 48 64 128 256; do
    for icon in apps/pl.zeznik.Zeznik2016 mimetypes/application-x-zeznik-dpit; do
        [ -f "$share/icons/hicolor/${size}x$size/$icon.png" ] || fail "icon $size $icon"
    done
done
# Nothing lands anywhere else.
stray=$(cd "$root" && find . -type f -o -type l | grep -Ev '^\./(opt/zeznik-2016|usr/bin/zeznik-tool$|usr/share/(applications|mime/packages|metainfo|icons/hicolor|doc/zeznik-2016)/)' || true)
[ -z "$stray" ] || fail "files outside the expected folders: $stray"

snapshot() { (cd "$folder" && find . -type f -print0 | sort -z | xargs -0 sha256sum) }
snapshot >"$work/before"

echo "== zeznik-tool replay on the unpacked folder"
sample=$source/content/demo-2016/examples/01-jeden-pracodawca.dpit
"$root/usr/bin/zeznik-tool" replay "$folder" "$sample" >"$work/replay.package" || fail "replay in the package"
"$build/apps/zeznik-tool/zeznik-tool" replay "$build/content/demo-2016" "$sample" >"$work/replay.build"
grep -qx 'values:' "$work/replay.package" || fail "replay printed no values"
diff "$work/replay.build" "$work/replay.package" || fail "the package's replay differs from the build's"

echo "== the launcher and the wizard from the unpacked folder"
home=$work/home
mkdir -p "$home"
# A user of its own, on the offscreen platform.
as_user=(env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen)
mkdir -p -m 700 "$work/runtime"
# The real program waits for the user; its usage ping makes the installation id in
# the user's own settings.
install_conf=$home/.config/Zeznik2016/Install.conf
"${as_user[@]}" "$folder/launcher" -noupdate >"$work/launcher.log" 2>&1 &
launcher=$!
for _ in $(seq 1 60); do
    if [ -f "$install_conf" ] || ! kill -0 "$launcher" 2>/dev/null; then break; fi
    sleep 0.5
done
kill -0 "$launcher" 2>/dev/null || {
    cat "$work/launcher.log"
    fail "the launcher ended by itself"
}
kill "$launcher"
wait "$launcher" || true
grep -q '^GUID={' "$install_conf" || fail "no installation id in ~/.config"
"${as_user[@]}" ZEZNIK_PACKAGED_FOLDER="$folder" "$launch_test" || fail "the launcher window on the unpacked folder"

snapshot >"$work/after"
diff "$work/before" "$work/after" || fail "something was written into the program folder"
[ -z "$(cd "$folder" && find . -newer "$work/before")" ] || fail "new files in the program folder"

echo "== desktop entries, file type, AppStream"
desktop-file-validate "$share"/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$share/metainfo/pl.zeznik.Zeznik2016.metainfo.xml" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
xmllint --noout "$share/mime/packages/pl.zeznik.Zeznik2016.xml" || fail "MIME file is not well-formed"
mkdir -p "$work/mime"
cp -r "$share/mime/packages" "$work/mime/"
XDG_DATA_DIRS="$work:/usr/share" update-mime-database "$work/mime" 2>"$work/mime.err" || fail "update-mime-database"
[ ! -s "$work/mime.err" ] || {
    cat "$work/mime.err"
    fail "update-mime-database complained"
}
grep -q '^50:application/x-zeznik-dpit:\*\.dpit:cs$' "$work/mime/globs2" || fail "*.dpit is not in globs2"
grep -q 'Zeznik 2016 – zeznanie' "$work/mime/application/x-zeznik-dpit.xml" || fail "the type's comment"
mkdir -p "$work/applications"
cp "$share"/applications/*.desktop "$work/applications/"
update-desktop-database "$work/applications"
grep -qx 'application/x-zeznik-dpit=pl.zeznik.Zeznik2016.Wizard.desktop;' "$work/applications/mimeinfo.cache" ||
    fail "a .dpit file does not open in the wizard"
grep -qx "Exec=/opt/zeznik-2016/launcher" "$share/applications/pl.zeznik.Zeznik2016.desktop" || fail "menu entry Exec"
echo "package checks passed"
