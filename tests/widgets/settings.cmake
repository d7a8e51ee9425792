# The Configure page's widgets.
dt_add_test(test_adjustor SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_adjustor.cpp LIBS dt_widgets)
dt_add_test(test_colour_combo_box SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_colour_combo_box.cpp LIBS dt_widgets)
