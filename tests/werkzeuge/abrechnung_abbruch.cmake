target_link_libraries(abrechnung_abbruch PRIVATE zq_kern)
# The crash test: 30 kills during saves of a client with 200 employees, each followed by the check.
add_test(NAME abrechnung_abbruch COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/abbruchtest.sh" $<TARGET_FILE:abrechnung_abbruch> 30 200)
set_tests_properties(abrechnung_abbruch PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
