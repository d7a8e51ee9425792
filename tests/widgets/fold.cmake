dt_add_test(test_fold_form SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fold_form.cpp LIBS dt_widgets)
