# The scrolling text of the Help page.
target_sources(dt_widgets PRIVATE scrolling_credits.h scrolling_credits.cpp)
