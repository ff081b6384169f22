target_link_libraries(dls_export PRIVATE zq_mandanten)
# The export tests run the tool on their fixture client; it lies beside them.
if(TARGET test_mandanten)
  add_dependencies(test_mandanten dls_export)
endif()
