# Start-up to first paint and peak memory: the diary against a bare window, and a decade of diary
# against an empty store. Run build/bench/bench_startup; it starts its own Xvfb when there is no DISPLAY.
add_executable(bench_bare_window ${CMAKE_CURRENT_LIST_DIR}/startup/bare_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup/first_paint.h)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)

add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE benchmark::benchmark)
target_compile_definitions(bench_startup PRIVATE DT_BARE_WINDOW="$<TARGET_FILE:bench_bare_window>")
# The diary's own entry, with the first paint ending the run.
add_executable(bench_diary ${CMAKE_CURRENT_LIST_DIR}/startup/diary_first_paint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup/first_paint.h)
target_link_libraries(bench_diary PRIVATE dt_app)
# Beside the sound module, as the program is.
set_target_properties(bench_diary PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
add_dependencies(bench_diary dovetide-sound)
target_compile_definitions(bench_startup PRIVATE DT_DIARY="$<TARGET_FILE:bench_diary>")
add_dependencies(bench_startup bench_bare_window bench_diary)
