#pragma once
// Holds the current regional settings; rebuilds them from the system locale when the system
// announces a change (QEvent::LocaleChange reaching the application).

#include "dates/regional_settings.h"

#include <QObject>

#include <functional>

class Regional : public QObject {
    Q_OBJECT
public:
    using LocaleSource = std::function<QLocale()>;

    // Built from QLocale::system() and kept current.
    Regional();
    // Built from the given source and rebuilt from it on every announced change.
    explicit Regional(LocaleSource source);
    // Fixed settings, for tests: no locale change replaces them.
    explicit Regional(const RegionalSettings &fixed);

    const RegionalSettings &current() const { return current_; }

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();

    RegionalSettings current_;
    bool followsSystem_;
    LocaleSource source_;
};
