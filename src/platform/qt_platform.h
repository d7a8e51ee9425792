/*
 * Keeps the sound state behind a pointer to a type that is only declared here, so including this
 * header does not bring in the sound module's, and the destructor is defined where Audio is
 * complete.
 */
#pragma once
// The real platform layer over Qt's widgets, multimedia and process services.

#include "platform/platform.h"

#include <memory>

class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    void errorBox(const QString &title, const QString &text) override;
    void messageBox(const QString &title, const QString &text) override;
    void beep() override;
    int audioOutputCount() override;
    void playWave(const QByteArray &waveImage) override;
    void startProgram(Program program, const QString &fileName) override;
    bool clipboardHasText() override;
    void clearClipboard() override;

private:
    struct Audio;
    std::unique_ptr<Audio> audio_;
};
