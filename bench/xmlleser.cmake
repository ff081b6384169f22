target_link_libraries(bench_xmlleser PRIVATE zq_elster benchmark::benchmark)
