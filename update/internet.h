#pragma once

#include <QString>
#include <QUrl>

// Names the server's base address ("http://127.0.0.1:8080") in place of the maker's server and
// the test host; for tests.
inline constexpr char UpdateServerVariable[] = "OMBREL_UPDATE_URL";

// Where the notification file lies on the server and under which name it is saved.
inline const QString NotificationPath = QStringLiteral("/software/ombrel/update.txt");
inline const QString NotificationFile = QStringLiteral("update.txt");

// The server an update check asks.
enum class UpdateServer { Maker, Test };

// The test host when the check was started with the right button (2) and Alt (4).
UpdateServer updateServerFor(int button, int shift);

// The address of a path on the server (https); the environment variable above replaces both
// hosts.
QUrl updateUrl(const QString &path, UpdateServer server);
// "Ombrel/0.14".
QString userAgent();

// The reason shown after "Unable to communicate with server - " for a connection error code
// (the codes of the Windows Internet library, which name the common failures).
QString connectionErrorReason(int code);
// The text of the warning given for an HTTP status other than 200.
QString httpStatusMessage(int status);
