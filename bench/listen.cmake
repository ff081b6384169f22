target_link_libraries(bench_listen PRIVATE zq_frame benchmark::benchmark)
