// Runs the reminder check's table, then the Configure page's tests, in one program.

#include <QApplication>

int runReminderTest(int argc, char **argv);
int runConfigurePageTest(int argc, char **argv);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int failures = runReminderTest(argc, argv);
    return failures + runConfigurePageTest(argc, argv);
}
