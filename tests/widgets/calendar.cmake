# The calendar view's widgets: the day calendar and its grid, the diamond and the textured title label.
dt_add_test(test_day_calendar SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_day_calendar.cpp LIBS dt_widgets)
dt_add_test(test_calendar_decor SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_calendar_decor.cpp LIBS dt_widgets)
