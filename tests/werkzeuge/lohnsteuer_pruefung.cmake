target_link_libraries(lohnsteuer_pruefung PRIVATE zq_lohnsteuer)
add_test(NAME lohnsteuer_pruefung COMMAND lohnsteuer_pruefung "${ZQ_REFERENZ_DIR}/lohnsteuer/pruefvektoren.txt")
