#!/bin/sh
# The demo start directory's installer: new files arrive, new versions
# replace files nobody touched, a file the user changed stays as it is.
#   demo_install.sh CMAKE DEMO_CMAKE
set -eu
cmake=$1 script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/prog" "$work/dest"
printf 'menu 1' > "$work/src/TAV.MNU"
printf 'notes 1' > "$work/src/NOTES.TXT"
printf 'ovr 1' > "$work/prog/TAV.OVR"
printf 'hlp 1' > "$work/prog/TAV.HLP"
install() {
  "$cmake" -DDEST="$work/dest" -DSOURCES="$work/src" -DPROGRAM_DIR="$work/prog" -P "$script" >/dev/null
}
check() {  # file expected
  got=$(cat "$work/dest/$1")
  [ "$got" = "$2" ] || { echo "FAILED: $1 is '$got', expected '$2'"; exit 1; }
}
install
check TAV.MNU 'menu 1'; check NOTES.TXT 'notes 1'; check TAV.OVR 'ovr 1'; check TAV.HLP 'hlp 1'

printf 'my own menu' > "$work/dest/TAV.MNU"   # the user edits the menu
printf 'menu 2' > "$work/src/TAV.MNU"
printf 'notes 2' > "$work/src/NOTES.TXT"
printf 'ovr 2' > "$work/prog/TAV.OVR"
rm "$work/dest/TAV.HLP"                        # and deletes the help file
install
check TAV.MNU 'my own menu'; check NOTES.TXT 'notes 2'; check TAV.OVR 'ovr 2'; check TAV.HLP 'hlp 1'

install                                        # the changed file stays changed
check TAV.MNU 'my own menu'
echo "1 passed, 0 failed"
