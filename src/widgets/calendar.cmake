# The calendar view's widgets: the day calendar, the diamond shape and the textured title label.
target_sources(dt_widgets PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/day_calendar_model.h ${CMAKE_CURRENT_LIST_DIR}/day_calendar_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/day_calendar.h ${CMAKE_CURRENT_LIST_DIR}/day_calendar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shape_control.h ${CMAKE_CURRENT_LIST_DIR}/shape_control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/grad_label.h ${CMAKE_CURRENT_LIST_DIR}/grad_label.cpp
)
