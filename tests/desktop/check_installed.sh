#!/usr/bin/env bash
# Installs the built program into a temporary root and checks what a desktop reads from it:
# the menu entry, the software-centre entry, the icons, and the file type of a composite
# calendar (by its name and, renamed, by its first bytes).
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$root/usr" > /dev/null
share=$root/usr/share
[[ -x $root/usr/bin/ombrel ]] || fail "no usr/bin/ombrel"
desktop-file-validate --no-hints "$share/applications/org.example.Ombrel.desktop"
grep -qx 'Exec=ombrel %f' "$share/applications/org.example.Ombrel.desktop" \
  || fail "the menu entry does not pass the file"
appstreamcli validate --no-net "$share/metainfo/org.example.Ombrel.metainfo.xml"
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
  icon=$share/icons/hicolor/$size/apps/org.example.Ombrel.png
  [[ $(file -b "$icon") == "PNG image data, ${size/x/ x }, "* ]] || fail "$icon: $(file -b "$icon")"
done
[[ -f $share/icons/hicolor/scalable/apps/org.example.Ombrel.svg ]] || fail "no scalable icon"

update-mime-database "$share/mime"
# The generic xdg-mime (shared-mime-info through File::MimeInfo), whatever desktop runs this.
export XDG_DATA_HOME=$root/nothing XDG_DATA_DIRS=$share XDG_CURRENT_DESKTOP=X-Generic
unset KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID DESKTOP_SESSION
cd "$root"
# The first bytes of a composite calendar: the catalogue "KZCF", version 1, definition at 255,
# and from byte 254 the calendar's header, its identification text after a 2-byte length.
{
  printf 'KZCF\x01\x00\xff\x00\x00\x00\x30\x00\x00\x00'
  head -c 240 /dev/zero
  printf '\x1f\x00Ombrel Calendar Definition File'
  head -c 64 /dev/zero
} > packed.cal
cp packed.cal renamed.bin
printf 'KZCF but no calendar behind it' > other.bin
expect() {
  local type
  type=$(xdg-mime query filetype "$1")
  [[ $type == "$2" ]] || fail "$1 is $type, not $2"
}
expect packed.cal application/x-ombrel-calendar
expect renamed.bin application/x-ombrel-calendar
[[ $(xdg-mime query filetype other.bin) != application/x-ombrel-calendar ]] \
  || fail "other.bin taken for a composite calendar"
echo "desktop files OK"
