/*
 * Serves the program's platform requests through Qt: dialogs, beep and clipboard directly, other
 * programs through launchProgram, and sound through the one SoundModule each object owns. Both
 * dialogs run modally, so a caller goes on only after the user has closed the box.
 */
#include "platform/qt_platform.h"

#include "platform/program_launcher.h"
#include "platform/sound_module.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>

struct QtPlatform::Audio {
    SoundModule player;
};

QtPlatform::QtPlatform() : audio_(std::make_unique<Audio>()) {}
// Defaulted here, where Audio is complete, because unique_ptr needs the full type to delete it.
QtPlatform::~QtPlatform() = default;

void QtPlatform::errorBox(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void QtPlatform::messageBox(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void QtPlatform::beep()
{
    QApplication::beep();
}

int QtPlatform::audioOutputCount()
{
    return audio_->player.outputCount();
}

void QtPlatform::playWave(const QByteArray &waveImage)
{
    audio_->player.play(waveImage);
}

void QtPlatform::startProgram(Program program, const QString &fileName)
{
    launchProgram(program, fileName);
}

bool QtPlatform::clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // A null mimeData() counts as no text.
    return data && data->hasText();
}

void QtPlatform::clearClipboard()
{
    QGuiApplication::clipboard()->clear();
}
