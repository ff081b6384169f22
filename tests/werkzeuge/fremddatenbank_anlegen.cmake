target_link_libraries(fremddatenbank_anlegen PRIVATE Qt6::Core PkgConfig::SQLITE3)
# The hand-over tests make their bookkeeping and banking databases with it.
foreach(t test_abschluss test_abschluss_fenster)
  if(TARGET ${t})
    add_dependencies(${t} fremddatenbank_anlegen)
    target_compile_definitions(${t} PRIVATE ZQ_FREMDDATENBANK_ANLEGEN="$<TARGET_FILE:fremddatenbank_anlegen>")
  endif()
endforeach()
