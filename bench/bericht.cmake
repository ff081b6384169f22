target_link_libraries(bench_bericht PRIVATE zq_druck benchmark::benchmark)
