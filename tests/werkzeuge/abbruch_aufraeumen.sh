#!/usr/bin/env bash
# The crash test leaves nothing behind: its killed runs and the test itself keep every temporary
# file and folder inside the folder the test removes at its end.
#   abbruch_aufraeumen.sh ABBRUCHTEST WERKZEUG
set -u
ABBRUCHTEST=${1:?Aufruf: abbruch_aufraeumen.sh ABBRUCHTEST WERKZEUG}
WERKZEUG=${2:?Aufruf: abbruch_aufraeumen.sh ABBRUCHTEST WERKZEUG}
TMP_PRUEFUNG=$(mktemp -d)
trap 'rm -rf "$TMP_PRUEFUNG"' EXIT
# Three kills of a small client: enough for runs to die while their settings folder exists.
TMPDIR="$TMP_PRUEFUNG" bash "$ABBRUCHTEST" "$WERKZEUG" 3 20 > /dev/null
rest=$(ls -A "$TMP_PRUEFUNG")
if [ -n "$rest" ]; then
    echo "Zurückgeblieben im temporären Ordner:"
    echo "$rest"
    exit 1
fi
echo "Nichts zurückgeblieben"
