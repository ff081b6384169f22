target_link_libraries(lohnsteueranmeldung PRIVATE zq_kern)
# The wage tax return tests run the tool on their fixture client; it lies beside them.
if(TARGET test_auswertungen)
  add_dependencies(test_auswertungen lohnsteueranmeldung)
endif()
if(TARGET test_elster)
  add_dependencies(test_elster lohnsteueranmeldung)
endif()
