# The Configure page's widgets: the size adjustor and the colour list.
target_sources(dt_widgets PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/adjustor.h ${CMAKE_CURRENT_LIST_DIR}/adjustor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/colour_combo_box.h ${CMAKE_CURRENT_LIST_DIR}/colour_combo_box.cpp
)
target_link_libraries(dt_widgets PUBLIC dt_base)
