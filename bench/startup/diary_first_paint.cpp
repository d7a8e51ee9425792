// The diary as its entry runs it, ending at the window's first paint.

#include "app/program.h"
#include "first_paint.h"

int main(int argc, char *argv[])
{
    return runProgram(argc, argv, [](QWidget &window) { reportFirstPaint(window); });
}
