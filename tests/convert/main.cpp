// Runs the arithmetic and text tests, then the page tests, in one program.

#include <QApplication>

int runNumberTextsTest(int argc, char **argv);
int runConversionsPageTest(int argc, char **argv);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int failures = runNumberTextsTest(argc, argv);
    return failures + runConversionsPageTest(argc, argv);
}
