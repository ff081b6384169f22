target_link_libraries(elster_pruefen PRIVATE zq_eric)
# A wage tax return of 2022 is valid; the same document checked as 2021 is not.
set(ZQ_ELSTER_BEISPIEL "${CMAKE_SOURCE_DIR}/tests/daten/elster_lsta_2022.xml")
add_test(NAME elster_pruefen_gueltig COMMAND elster_pruefen "${ZQ_ELSTER_BEISPIEL}" LStA_2022)
add_test(NAME elster_pruefen_ungueltig COMMAND elster_pruefen "${ZQ_ELSTER_BEISPIEL}" LStA_2021)
set_tests_properties(elster_pruefen_ungueltig PROPERTIES WILL_FAIL TRUE)
