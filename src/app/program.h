#pragma once
// The program entry's whole run: builds the window (which reads the store), runs the input loop,
// and on the way out hides the window and writes the store; the process then ends without taking the
// window apart (process_end.h).

#include <functional>

class QWidget;

// beforeShow sees the window once it is built, just before it is first shown.
int runProgram(int argc, char *argv[], const std::function<void(QWidget &)> &beforeShow = {});
