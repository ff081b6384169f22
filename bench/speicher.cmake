target_link_libraries(bench_speicher PRIVATE zq_fenster benchmark::benchmark)
