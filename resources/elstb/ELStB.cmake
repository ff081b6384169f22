# The certificate layouts "ELStB2004.CRD" to "ELStB2024.CRD", one per payroll year, made from
# ELStB.CRD.in. Years whose official print has the same lines share one design: 2004 (before the
# pension split), 2005 to 2011 (tax class lists), 2012 to 2022 (ELStAM entries, eTIN) and from
# 2023 (no eTIN). Each numbered line of the official print shows its "LStB." variable.
set(ELSTB_VORLAGE "${CMAKE_CURRENT_LIST_DIR}/ELStB.CRD.in")

# One text object per entry "number|label|content": the label with its number on the left, the
# value right-aligned; a row is two lines high so that the official labels fit.
function(elstb_zeilen ergebnis hoehe_ergebnis)
  set(y 26)
  set(text "")
  set(i 0)
  foreach(eintrag IN LISTS ARGN)
    string(REPLACE "|" ";" teile "${eintrag}")
    list(GET teile 0 nr)
    list(GET teile 1 bezeichnung)
    list(GET teile 2 inhalt)
    math(EXPR i "${i} + 1")
    if(NOT nr STREQUAL "")
      string(APPEND text "[Text:Z${i}]\nPosition=109,${y},8,6\nSchrift=,7.5,fett\nInhalt=${nr}\n\n")
    endif()
    string(APPEND text "[Text:B${i}]\nPosition=117,${y},53,6\nSchrift=,6\nInhalt=${bezeichnung}\n\n")
    if(NOT inhalt STREQUAL "")
      string(APPEND text "[Text:W${i}]\nPosition=170,${y},23,6\nSchrift=,7\nAusrichtung=rechts\nInhalt=${inhalt}\n\n")
    endif()
    math(EXPR y "${y} + 6")
  endforeach()
  math(EXPR h "${y} - 24 + 2")
  set(${ergebnis} "${text}" PARENT_SCOPE)
  set(${hoehe_ergebnis} "${h}" PARENT_SCOPE)
endfunction()

# A list of twelve entries in one text object: "name" and the variable prefix, top and height.
function(elstb_liste ergebnis name praefix y hoehe schrift)
  set(inhalt "")
  foreach(n 01 02 03 04 05 06 07 08 09 10 11 12)
    if(NOT n STREQUAL "01")
      string(APPEND inhalt "\\n")
    endif()
    string(APPEND inhalt "{${praefix}${n}}")
  endforeach()
  set(${ergebnis} "[Text:${name}]\nPosition=17,${y},84,${hoehe}\nSchrift=,${schrift}\nInhalt=${inhalt}\n\n" PARENT_SCOPE)
endfunction()

set(_elstb_kopf
  "1.|Bescheinigungszeitraum\\n{LStB.BeschäftigtVon} - {LStB.BeschäftigtBis}|"
  "2.|Zeiträume ohne Anspruch auf Arbeitslohn (Anzahl \"U\")|{LStB.AnzahlU}"
  "|Großbuchstaben (S, M, F, FR)|{LStB.Grossbuchstaben}"
  "3.|Bruttoarbeitslohn einschl. Sachbezüge (Lohnsteuertabelle {LStB.Tabelle})|{LStB.Wert01:geld}"
  "4.|Einbehaltene Lohnsteuer von 3.|{LStB.Wert02:geld}"
  "5.|Einbehaltener Solidaritätszuschlag von 3.|{LStB.Wert03:geld}"
  "6.|Einbehaltene Kirchensteuer des Arbeitnehmers von 3.|{LStB.Wert04:geld}"
  "7.|Einbehaltene Kirchensteuer des Ehegatten von 3.|{LStB.Wert05:geld}"
  "15.|Kurzarbeitergeld, Zuschuss zum Mutterschaftsgeld, Aufstockungsbeträge|{LStB.Wert06:geld}"
  "17.|Steuerfreie Arbeitgeberleistungen für Fahrten zur Arbeitsstätte|{LStB.Wert07:geld}"
  "18.|Pauschal besteuerte Arbeitgeberleistungen für Fahrten zur Arbeitsstätte|{LStB.Wert08:geld}"
  "20.|Steuerfreie Verpflegungszuschüsse bei Auswärtstätigkeit|{LStB.Wert09:geld}"
  "21.|Steuerfreie Arbeitgeberleistungen bei doppelter Haushaltsführung|{LStB.Wert10:geld}")
set(_elstb_2004
  "22.|Steuerfreie Arbeitgeberzuschüsse zur Kranken- und Pflegeversicherung|{LStB.Wert11:geld}"
  "23.|Arbeitnehmeranteil am Gesamtsozialversicherungsbeitrag|{LStB.Wert12:geld}"
  "24.|Ausgezahltes Kindergeld|{LStB.Wert13:geld}"
  "|Kammerbeitrag|{LStB.Kammerbeitrag:geld}")
set(_elstb_ab2005
  "22.|a) Arbeitgeberanteil zur gesetzlichen Rentenversicherung|{LStB.Wert14:geld}"
  "23.|a) Arbeitnehmeranteil zur gesetzlichen Rentenversicherung|{LStB.Wert15:geld}"
  "24.|Steuerfreie Arbeitgeberzuschüsse zur Kranken- und Pflegeversicherung|{LStB.Wert11:geld}"
  "|a) zur gesetzlichen Krankenversicherung|{LStB.Wert20:geld}"
  "|b) zur privaten Krankenversicherung|{LStB.Wert21:geld}"
  "|c) zur gesetzlichen Pflegeversicherung|{LStB.Wert22:geld}"
  "25.|Arbeitnehmerbeiträge zur gesetzlichen Krankenversicherung|{LStB.Wert16:geld}"
  "26.|Arbeitnehmerbeiträge zur sozialen Pflegeversicherung|{LStB.Wert17:geld}"
  "27.|Arbeitnehmerbeiträge zur Arbeitslosenversicherung|{LStB.Wert18:geld}"
  "28.|Beiträge zur privaten Kranken- und Pflege-Pflichtversicherung|{LStB.Wert19:geld}"
  "33.|Ausgezahltes Kindergeld|{LStB.Wert13:geld}"
  "|Arbeitnehmeranteil am Gesamtsozialversicherungsbeitrag|{LStB.Wert12:geld}"
  "|Kammerbeitrag|{LStB.Kammerbeitrag:geld}")

function(elstb_layout jahr ziele)
  set(ELSTB_JAHR ${jahr})
  if(jahr LESS_EQUAL 2022)
    set(ELSTB_ETIN_NAME "eTIN\\n")
    set(ELSTB_ETIN_WERT "{LStB.eTIN}\\n")
  else()
    set(ELSTB_ETIN_NAME "")
    set(ELSTB_ETIN_WERT "")
  endif()
  set(m "")
  if(jahr EQUAL 2004)
    elstb_zeilen(ELSTB_ZEILEN ELSTB_WERTE_HOEHE ${_elstb_kopf} ${_elstb_2004})
    elstb_liste(a Steuerklasse LStB.Steuerklasse.Wert 86 32 6.5)
    elstb_liste(b Kirchensteuer LStB.Kirchensteuer.Wert 120 32 6.5)
    elstb_liste(c KirchensteuerEhegatte LStB.KirchensteuerEhegatte.Wert 154 32 6.5)
    string(APPEND m "${a}${b}${c}[Text:Freibetraege]\nPosition=17,190,84,14\nInhalt=Steuerfreibetrag: {LStB.Steuerfreibetrag:geld}\\n"
                    "Hinzurechnungsbetrag: {LStB.Hinzurechnungsbetrag:geld}\\nZahl der Kinderfreibeträge: {LStB.Kinderfreibetrag}\n\n")
  else()
    elstb_zeilen(ELSTB_ZEILEN ELSTB_WERTE_HOEHE ${_elstb_kopf} ${_elstb_ab2005})
    if(jahr LESS_EQUAL 2011)
      elstb_liste(a Steuerklasse LStB.Steuerklasse.Wert 86 31 6)
      set(y 118)
      set(h 31)
      set(s 6)
    else()
      elstb_liste(a Lohnsteuerabzugsmerkmale LStB.Lohnsteuerabzugsmerkmal.Wert 86 96 6.5)
      set(y 184)
      set(h 17)
      set(s 5.5)
    endif()
    string(APPEND m "${a}")
    foreach(liste Kirchensteuer KirchensteuerEhegatte Steuerfreibetrag Hinzurechnungsbetrag Kinderfreibetrag)
      elstb_liste(l ${liste} LStB.${liste}.Wert ${y} ${h} ${s})
      string(APPEND m "${l}")
      math(EXPR y "${y} + ${h} + 1")
    endforeach()
  endif()
  set(ELSTB_MERKMALE "${m}")
  math(EXPR ELSTB_AG_Y "24 + ${ELSTB_WERTE_HOEHE} + 4")
  math(EXPR ELSTB_AG_Y1 "${ELSTB_AG_Y} + 1")
  math(EXPR ELSTB_AG_Y2 "${ELSTB_AG_Y} + 6")
  math(EXPR ELSTB_AG_Y3 "${ELSTB_AG_Y} + 26")
  math(EXPR ELSTB_AG_Y4 "${ELSTB_AG_Y} + 31")
  foreach(ziel IN LISTS ziele)
    configure_file("${ELSTB_VORLAGE}" "${ziel}/ELStB${jahr}.CRD" @ONLY)
  endforeach()
endfunction()

foreach(jahr RANGE 2004 2024)
  elstb_layout(${jahr} "${CMAKE_BINARY_DIR}/berichte;${CMAKE_BINARY_DIR}/tests/berichte;${CMAKE_BINARY_DIR}/bench/berichte")
endforeach()
