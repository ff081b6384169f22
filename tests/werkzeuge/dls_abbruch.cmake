target_link_libraries(dls_abbruch PRIVATE zq_mandanten)
# Its crash test (scripts/dls_abbruchtest.sh) runs by hand, not in CTest: 30 kills take half a minute.
