target_link_libraries(jahreskonstanten_ausgabe PRIVATE zq_konstanten)
# Saxony in July 2023: the care rate with its own employer share, and the last denomination.
add_test(NAME jahreskonstanten_ausgabe COMMAND jahreskonstanten_ausgabe 2023 7 13)
set_tests_properties(jahreskonstanten_ausgabe PROPERTIES
  PASS_REGULAR_EXPRESSION "SatzPV=3\\.4\nSatzPVAGAnteil=1\\.2\n.*Konfessionen\\[2\\]=Römisch-Katholisch\n$")
