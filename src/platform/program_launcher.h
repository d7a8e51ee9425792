#pragma once
// Starts the text editor, the on-screen keyboard or the calculator on its own, never through a
// command string. Where nothing can be started, says so in a short message of its own.

#include "platform/platform.h"

void launchProgram(Platform::Program program, const QString &fileName);
