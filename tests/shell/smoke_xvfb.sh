#!/usr/bin/env bash
# Starts the real program on a virtual X server in a fresh home folder and waits for its
# window "Ombrel: Calendar Creator" to appear; the resource folder must have been created.
set -u
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
# A runtime folder of its own: a copy of Ombrel running elsewhere must not take the start.
export XDG_RUNTIME_DIR=$home/run
mkdir -m 700 "$home/run"
unset XDG_DOCUMENTS_DIR QT_QPA_PLATFORM
mkdir -p "$home/Documents"

attempt() {
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" & pid=$!
    for _ in $(seq 1 300); do
      if xwininfo -root -tree | grep -q "\"Ombrel: Calendar Creator\""; then
        kill "$pid"; wait "$pid" 2>/dev/null
        exit 0
      fi
      # Ended before showing a window: exit 2, which a second try may cure when another
      # X server took the display number xvfb-run picked.
      kill -0 "$pid" 2>/dev/null || { echo "ombrel ended early"; exit 2; }
      sleep 0.2
    done
    echo "no window titled \"Ombrel: Calendar Creator\" appeared"
    xwininfo -root -tree | head -40
    kill "$pid"; exit 1
  ' smoke "$program"
}

for try in 1 2 3; do
  attempt
  status=$?
  [[ $status -eq 2 ]] || break
  sleep "$try"
done
[[ $status -eq 0 ]] || exit 1
[[ -d "$home/Documents/Calendars" ]] || { echo "Documents/Calendars was not created"; exit 1; }
exit 0
