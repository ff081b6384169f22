target_link_libraries(bench_gitter PRIVATE zq_fenster benchmark::benchmark)
