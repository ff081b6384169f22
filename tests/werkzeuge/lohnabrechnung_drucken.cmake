target_link_libraries(lohnabrechnung_drucken PRIVATE zq_fenster)
# The window tests run the tool on their fixture client; it lies beside them.
if(TARGET test_abrechnung_fenster)
  add_dependencies(test_abrechnung_fenster lohnabrechnung_drucken)
endif()
