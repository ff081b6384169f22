#!/usr/bin/env bash
# Crash test of the pay run: a process that changes and saves runs ("Ändern" + "Speichern", "Löschen" +
# "Neu" + "Speichern") of a client with some hundred employees is killed with SIGKILL at a random
# moment, KILLS times; after each kill every run must equal its posting (abrechnung_abbruch pruefen).
#   scripts/abbruchtest.sh WERKZEUG [KILLS=30] [MITARBEITER=200]
# WERKZEUG is the built tests/werkzeuge program abrechnung_abbruch. CTest runs it as "abrechnung_abbruch".
set -u
WERKZEUG=${1:?Aufruf: abbruchtest.sh WERKZEUG [KILLS] [MITARBEITER]}
KILLS=${2:-30}
ANZAHL=${3:-200}
ORDNER=$(mktemp -d)
trap 'rm -rf "$ORDNER"' EXIT
trap 'exit 1' INT TERM
# Whatever temporary files the killed runs leave go to ORDNER too.
export TMPDIR="$ORDNER"

"$WERKZEUG" anlegen "$ORDNER" "$ANZAHL" || { echo "Mandant nicht angelegt"; exit 1; }
gut=0
schritte=0
for ((i = 1; i <= KILLS; i++)); do
    "$WERKZEUG" arbeiten "$ORDNER" "$RANDOM" > "$ORDNER/arbeiten.log" 2>&1 &
    pid=$!
    # 150 to 900 ms: the opening of the client, then a few saves, and the kill lands anywhere in them.
    sleep "$(printf '0.%03d' $((150 + RANDOM % 750)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    n=$(grep -c '^[0-9]' "$ORDNER/arbeiten.log")
    schritte=$((schritte + n))
    if "$WERKZEUG" pruefen "$ORDNER" > "$ORDNER/pruefen.log" 2>&1; then
        gut=$((gut + 1))
    else
        echo "Abbruch $i nach $n Speicherungen:"
        cat "$ORDNER/pruefen.log"
        grep -v '^[0-9]' "$ORDNER/arbeiten.log"
    fi
done
echo "$gut von $KILLS Abbrüchen: jede Abrechnung gleich ihrer Buchung ($schritte Speicherungen)"
[ "$gut" -eq "$KILLS" ] && [ "$schritte" -gt 0 ]
