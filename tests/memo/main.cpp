// Runs the memo, top bar and bottom bar tests in one program.

#include <QApplication>

int runMemoEditTest(int argc, char **argv);
int runTopBarTest(int argc, char **argv);
int runStatPanelTest(int argc, char **argv);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return runMemoEditTest(argc, argv) + runTopBarTest(argc, argv) + runStatPanelTest(argc, argv);
}
