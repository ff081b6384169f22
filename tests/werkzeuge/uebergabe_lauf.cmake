target_link_libraries(uebergabe_lauf PRIVATE zq_kern)
# The hand-over test kills this program at random moments.
if(TARGET test_abschluss)
  add_dependencies(test_abschluss uebergabe_lauf)
  target_compile_definitions(test_abschluss PRIVATE ZQ_UEBERGABE_LAUF="$<TARGET_FILE:uebergabe_lauf>")
endif()
