#pragma once
// Holds the current regional settings; rebuilds them from the system locale when the system
// announces a change (QEvent::LocaleChange reaching the application).

#include "dates/regional_settings.h"

#include <QObject>

class Regional : public QObject {
    Q_OBJECT
public:
    // Built from QLocale::system() and kept current.
    Regional();
    // Fixed settings, for tests: no locale change replaces them.
    explicit Regional(const RegionalSettings &fixed);

    const RegionalSettings &current() const { return current_; }

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RegionalSettings current_;
    bool followsSystem_;
};
