/*
 * Stands in for the platform layer in tests: calls that would show, play or start something are
 * written down in public fields. Two fields work the other way, since a test sets audioOutputs and
 * clipboardText to choose what the code under test is told.
 */
#pragma once
// A platform layer that shows, plays and starts nothing, and remembers every call.

#include "platform/platform.h"

#include <QList>
#include <QPair>

class RecordingPlatform : public Platform {
public:
    struct Box {
        QString title;
        QString text;
    };
    struct Start {
        Program program;
        QString fileName;
    };

    QList<Box> boxes;
    QList<Box> messages;
    int beeps = 0;
    QList<QByteArray> played;
    QList<Start> started;
    int audioOutputs = 1;
    bool clipboardText = false;
    int clipboardClears = 0;

    void errorBox(const QString &title, const QString &text) override { boxes.append({title, text}); }
    void messageBox(const QString &title, const QString &text) override { messages.append({title, text}); }
    void beep() override { ++beeps; }
    int audioOutputCount() override { return audioOutputs; }
    void playWave(const QByteArray &waveImage) override { played.append(waveImage); }
    void startProgram(Program program, const QString &fileName) override { started.append({program, fileName}); }
    bool clipboardHasText() override { return clipboardText; }
    // Later clipboardHasText() calls answer false, as after a real clear, until the test sets
    // clipboardText again.
    void clearClipboard() override
    {
        clipboardText = false;
        ++clipboardClears;
    }

    // Empties the records but keeps audioOutputs and clipboardText, so a prepared situation
    // outlasts it.
    void clear()
    {
        boxes.clear();
        messages.clear();
        beeps = 0;
        played.clear();
        started.clear();
        clipboardClears = 0;
    }
};
