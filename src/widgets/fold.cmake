# The window's own caption bar and folding.
target_sources(dt_widgets PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/caption_bar.h ${CMAKE_CURRENT_LIST_DIR}/caption_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fold_form.h ${CMAKE_CURRENT_LIST_DIR}/fold_form.cpp
)
