/*
 * Runs a piece of work and turns whatever it throws into an error box and a false result.
 */
#include "base/guard.h"

#include "base/app_title.h"
#include "base/diary_error.h"
#include "platform/platform.h"

#include <new>

QString errorBoxText(const QString &message)
{
    // This compares character codes: a final letter or digit gains a full stop, while a final '.'
    // or ')' does not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

bool guard(Platform &platform, const std::function<void()> &work)
{
    QString message;
    // DiaryError and bad_alloc derive from std::exception, so their handlers must stand before its
    // own.
    try {
        work();
        return true;
    } catch (const DiaryError &e) {
        message = e.message();
    } catch (const std::bad_alloc &) {
        message = QStringLiteral("Out of memory");
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("Unexpected error");
    }
    platform.errorBox(applicationTitle(), errorBoxText(message));
    return false;
}
