/*
 * Isolates each test: TemporaryHome saves HOME and the XDG variables, points them into its
 * temporary folder, creates the documents folder and puts every saved value back, or unsets it, on
 * destruction. FixedClock makes the clock return one instant until it is destroyed. The locale is
 * pinned to C for the whole program.
 */
#include "tests/support/testenvironment.h"

#include "platform/clock.h"
#include "platform/support.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace {
const char *const Variables[]
    = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"};

// A new calendar takes its week start from the locale: tests see the same (Monday first) on
// every machine.
void pinLocale()
{
    QLocale::setDefault(QLocale::c());
}
// Registered to run once the application object exists, before any test function.
Q_COREAPP_STARTUP_FUNCTION(pinLocale)
} // namespace

TemporaryHome::TemporaryHome()
{
    for (const char *name : Variables)
        saved.append({name, qgetenv(name)});
    qputenv("HOME", dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (dir.path() + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (dir.path() + "/.cache").toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    QDir().mkpath(documents());
    initialiseResourceFolder();
}

TemporaryHome::~TemporaryHome()
{
    for (const auto &[name, value] : saved) {
        // A null value means the variable was unset before, so it is unset again rather than set
        // empty.
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

QString TemporaryHome::documents() const
{
    return dir.path() + QStringLiteral("/Documents");
}

QString TemporaryHome::resources() const
{
    return documents() + QStringLiteral("/Calendars");
}

FixedClock::FixedClock(const QDateTime &now)
{
    setClock([now] { return now; });
}

FixedClock::~FixedClock()
{
    setClock({});
}
