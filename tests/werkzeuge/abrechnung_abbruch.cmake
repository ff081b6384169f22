target_link_libraries(abrechnung_abbruch PRIVATE zq_kern)
# The crash test: 30 kills during saves of a client with 200 employees, each followed by the check.
add_test(NAME abrechnung_abbruch COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/abbruchtest.sh" $<TARGET_FILE:abrechnung_abbruch> 30 200)
set_tests_properties(abrechnung_abbruch PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
# The crash test removes what its killed runs leave.
add_test(NAME abrechnung_abbruch_aufraeumen COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/werkzeuge/abbruch_aufraeumen.sh"
  "${PROJECT_SOURCE_DIR}/scripts/abbruchtest.sh" $<TARGET_FILE:abrechnung_abbruch>)
set_tests_properties(abrechnung_abbruch_aufraeumen PROPERTIES TIMEOUT 60 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
