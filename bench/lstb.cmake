target_link_libraries(bench_lstb PRIVATE zq_elster benchmark::benchmark)
