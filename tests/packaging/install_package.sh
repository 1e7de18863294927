#!/usr/bin/env bash
# Installs the Debian package for real, checks what the system then has, and removes
# it again (CI runs it once, as root):
#   install_package.sh PACKAGE.deb SOURCE_DIR
set -euo pipefail
deb=$(realpath "$1")
source=$(realpath "$2")
[ "$(id -u)" -eq 0 ] || {
    echo "install_package.sh must run as root" >&2
    exit 2
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
export DEBIAN_FRONTEND=noninteractive
if dpkg-query -W -f='${Status}' zeznik-2016 2>/dev/null | grep -q 'install ok installed'; then
    fail "zeznik-2016 is installed already; this check would remove it"
fi

echo "== apt-get install $deb"
apt-get install -y -q "$deb"
trap 'apt-get remove -y -q --purge zeznik-2016 >/dev/null 2>&1 || true' EXIT

[ -x /opt/zeznik-2016/launcher ] || fail "no launcher in /opt/zeznik-2016"
# The whole output is taken before it is searched: grep -q stops reading at the first
# match, and the tool writing on into a closed pipe would fail the pipeline.
replayed=$(zeznik-tool replay /opt/zeznik-2016 "$source/content/demo-2016/examples/01-jeden-pracodawca.dpit") ||
    fail "zeznik-tool on the PATH"
grep -qx 'values:' <<<"$replayed" || fail "zeznik-tool on the PATH replays no declaration"
# The post-install made the type and the menu known.
[ -f /usr/share/mime/application/x-zeznik-dpit.xml ] || fail "the MIME database does not know .dpit"
grep -q '^application/x-zeznik-dpit=pl.zeznik.Zeznik2016.Wizard.desktop;' /usr/share/applications/mimeinfo.cache ||
    fail "the desktop database does not open .dpit in the wizard"
[ -f /usr/share/icons/hicolor/48x48/apps/pl.zeznik.Zeznik2016.png ] || fail "icon"

echo "== apt-get remove zeznik-2016"
apt-get remove -y -q --purge zeznik-2016
trap - EXIT
[ ! -e /opt/zeznik-2016 ] || fail "/opt/zeznik-2016 is left behind"
[ ! -e /usr/bin/zeznik-tool ] || fail "/usr/bin/zeznik-tool is left behind"
[ ! -f /usr/share/mime/application/x-zeznik-dpit.xml ] || fail "the MIME database still knows .dpit"
! grep -q 'pl.zeznik.Zeznik2016' /usr/share/applications/mimeinfo.cache 2>/dev/null || fail "the desktop database still names the wizard"
echo "installed and removed cleanly"
