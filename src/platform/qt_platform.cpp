#include "platform/qt_platform.h"

#include <QApplication>
#include <QAudioDevice>
#include <QClipboard>
#include <QMediaDevices>
#include <QMessageBox>
#include <QMimeData>

struct QtPlatform::Audio {};

QtPlatform::QtPlatform() : audio_(std::make_unique<Audio>()) {}
QtPlatform::~QtPlatform() = default;

void QtPlatform::errorBox(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void QtPlatform::beep() { QApplication::beep(); }

int QtPlatform::audioOutputCount() { return int(QMediaDevices::audioOutputs().size()); }

void QtPlatform::playWave(const QByteArray &) {}

void QtPlatform::startProgram(Program, const QString &) {}

bool QtPlatform::clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void QtPlatform::clearClipboard() { QGuiApplication::clipboard()->clear(); }
