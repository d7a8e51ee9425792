#pragma once
// The operating system's services the diary uses, behind one seam.
// QtPlatform is the real one; tests hand in a recording stand-in, so no test shows a box or makes a sound.

#include <QByteArray>
#include <QString>

class Platform {
public:
    enum class Program { TextEditor, ScreenKeyboard, Calculator };

    virtual ~Platform() = default;

    // A modal box with the stop icon and one OK button.
    virtual void errorBox(const QString &title, const QString &text) = 0;
    // A modal box with the information icon and one OK button.
    virtual void messageBox(const QString &title, const QString &text) = 0;
    // The system's plain warning beep.
    virtual void beep() = 0;
    // Counted afresh on every call: devices come and go.
    virtual int audioOutputCount() = 0;
    // Plays a complete RIFF WAVE image asynchronously; stops whatever this program was playing.
    virtual void playWave(const QByteArray &waveImage) = 0;
    // Starts a program on its own; fileName is only used for the text editor. Failures are the layer's to report.
    virtual void startProgram(Program program, const QString &fileName) = 0;
    virtual bool clipboardHasText() = 0;
    // Empties the whole clipboard, every format.
    virtual void clearClipboard() = 0;
};
