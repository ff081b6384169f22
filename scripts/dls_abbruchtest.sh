#!/usr/bin/env bash
# Crash test of the payroll data export (DLS): a process that writes the file set of a year into a
# folder that holds the other client's set (or, every third time, no set) is killed with SIGKILL at a
# random moment of its export, KILLS times; after each kill the year folder must hold the earlier set
# or the new one, file for file (dls_abbruch pruefen). Takes about a second per kill, so it is run by
# hand, not in CTest.
#   scripts/dls_abbruchtest.sh WERKZEUG [KILLS=30] [MITARBEITER=150]
# WERKZEUG is the built tests/werkzeuge program dls_abbruch (build/tests/dls_abbruch).
set -u
WERKZEUG=${1:?Aufruf: dls_abbruchtest.sh WERKZEUG [KILLS] [MITARBEITER]}
KILLS=${2:-30}
ANZAHL=${3:-150}
ORDNER=$(mktemp -d)
trap 'rm -rf "$ORDNER"' EXIT

dauer=$("$WERKZEUG" anlegen "$ORDNER" "$ANZAHL") || { echo "Mandanten nicht angelegt"; exit 1; }
echo "Ein Export dauert $dauer ms."
gut=0
alt=-
declare -A ergebnisse=()
for ((i = 1; i <= KILLS; i++)); do
    # Every third kill finds no earlier set; the others find the other client's set, written whole
    # first where the kill before left none.
    if ((i % 3 == 1)); then
        rm -rf "$ORDNER/ziel"
        alt=-
    elif [ "$alt" = - ]; then
        "$WERKZEUG" exportieren "$ORDNER" b > /dev/null 2>&1 || { echo "Export ohne Abbruch misslungen"; exit 1; }
        alt=b
    fi
    if [ "$alt" = a ]; then neu=b; else neu=a; fi
    "$WERKZEUG" exportieren "$ORDNER" "$neu" > "$ORDNER/export.log" 2>&1 &
    pid=$!
    # The clock starts when the export begins; the kill lands anywhere in it, or just after.
    for ((w = 0; w < 500; w++)); do
        grep -q '^los' "$ORDNER/export.log" 2>/dev/null && break
        sleep 0.01
    done
    ms=$((RANDOM % (dauer + dauer / 10 + 1)))
    sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if befund=$("$WERKZEUG" pruefen "$ORDNER" "$alt" "$neu" 2> "$ORDNER/pruefen.log"); then
        gut=$((gut + 1))
    else
        echo "Abbruch $i nach $ms ms: $befund"
        cat "$ORDNER/pruefen.log"
    fi
    art=${befund%% *}
    ergebnisse[$art]=$((${ergebnisse[$art]:-0} + 1))
    case "$art" in
        neu) alt=$neu ;;
        keiner) alt=- ;;
    esac
done
zusammen=""
for k in "${!ergebnisse[@]}"; do zusammen+=" $k: ${ergebnisse[$k]}"; done
echo "$gut von $KILLS Abbrüchen: alter oder neuer Satz vollständig (${zusammen# })"
[ "$gut" -eq "$KILLS" ]
