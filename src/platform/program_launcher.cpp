/*
 * Starts the text editor, the on-screen keyboard or the calculator as a process of its own and
 * does not wait for it to end. On Windows each is a fixed program in the system folder; elsewhere
 * the desktop opens the text file, and the other two are looked up by a list of names. A failed
 * start ends in a warning box, not in a result, so the caller is not told.
 */
#include "platform/program_launcher.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>

#ifdef Q_OS_WIN
#include <QDir>
#include <qt_windows.h>
#else
#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#endif

namespace {

// What the shell would have said: the program could not be started, and what was looked for.
void cannotStart(const QString &text)
{
    // The call returns only when the user closes the box. With no active window the parent is null
    // and the box stands alone.
    QMessageBox::warning(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(), text);
}

#ifdef Q_OS_WIN

QString systemFolder()
{
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    // The length leaves out the closing null, so it is the number of characters to take.
    return QDir::fromNativeSeparators(QString::fromWCharArray(path, int(length)));
}

void start(const QString &exe, const QStringList &arguments, WORD show)
{
    // A full path keeps the search path and the current folder from supplying another program of
    // the same name.
    const QString path = systemFolder() + QLatin1Char('/') + exe;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setCreateProcessArgumentsModifier([show](QProcess::CreateProcessArguments *args) {
        // Windows ignores wShowWindow unless this flag is set; or-ing it in keeps the flags Qt has
        // set.
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = show;
    });
    if (!process.startDetached()) cannotStart(QStringLiteral("Cannot start %1.").arg(QDir::toNativeSeparators(path)));
}

#else

// The first of the usual programs that is installed, started with no arguments.
void startFirstOf(const QString &what, const QStringList &candidates)
{
    for (const QString &name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        // The order of the names is the order of preference, and a program that is found but does
        // not start gives way to the next.
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
    }
    cannotStart(QStringLiteral("No %1 found (looked for %2).").arg(what, candidates.join(QStringLiteral(", "))));
}

#endif

} // namespace

void launchProgram(Platform::Program program, const QString &fileName)
{
#ifdef Q_OS_WIN
    switch (program) {
    case Platform::Program::TextEditor:
        // As one list element, a file name with spaces still reaches the editor as a single
        // argument.
        start(QStringLiteral("notepad.exe"), {fileName}, SW_SHOWMAXIMIZED);
        break;
    case Platform::Program::ScreenKeyboard:
        start(QStringLiteral("osk.exe"), {}, SW_SHOWNORMAL);
        break;
    case Platform::Program::Calculator:
        start(QStringLiteral("calc.exe"), {}, SW_SHOWNORMAL);
        break;
    }
#else
    switch (program) {
    // A file URL needs a full path, so a relative name is first resolved against the current
    // folder.
    case Platform::Program::TextEditor:
        // The desktop's own choice of program for text files.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath())))
            cannotStart(QStringLiteral("No program found to open %1 (looked for the desktop's opener, xdg-open).")
                            .arg(fileName));
        break;
    case Platform::Program::ScreenKeyboard:
        startFirstOf(QStringLiteral("on-screen keyboard"),
                     {QStringLiteral("onboard"), QStringLiteral("florence"), QStringLiteral("matchbox-keyboard"),
                      QStringLiteral("xvkbd"), QStringLiteral("squeekboard")});
        break;
    case Platform::Program::Calculator:
        startFirstOf(QStringLiteral("calculator"),
                     {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                      QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")});
        break;
    }
#endif
}
