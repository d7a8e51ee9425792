#include "platform/program_launcher.h"

void launchProgram(Platform::Program, const QString &) {}
