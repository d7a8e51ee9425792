# The memo pages with a 20 MB diary: append line, one Find Next and Print's write, each beside the
# plain operation it is measured against.
add_executable(bench_memo ${CMAKE_CURRENT_LIST_DIR}/memo_bench.cpp)
target_link_libraries(bench_memo PRIVATE dt_memo dt_store benchmark::benchmark Qt6::Widgets)
