target_link_libraries(bench_dao PRIVATE zq_dao benchmark::benchmark)
