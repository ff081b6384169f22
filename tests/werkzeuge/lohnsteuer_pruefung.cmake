target_link_libraries(lohnsteuer_pruefung PRIVATE zq_lohnsteuer)
# The official test vectors live in the repository, so the check needs nothing outside it.
set(ZQ_LOHNSTEUER_VEKTOREN "${CMAKE_SOURCE_DIR}/tests/daten/lohnsteuer_pruefvektoren.txt")
target_compile_definitions(lohnsteuer_pruefung PRIVATE ZQ_LOHNSTEUER_VEKTOREN="${ZQ_LOHNSTEUER_VEKTOREN}")
add_test(NAME lohnsteuer_pruefung COMMAND lohnsteuer_pruefung "${ZQ_LOHNSTEUER_VEKTOREN}")
