#pragma once

#include "platform/outcome.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

class Progress;
struct UpdateEntries;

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

// What a transfer fetches: the notification file, or the installer its program object names.
enum class UpdateDownload { Notification, Installer };

// Fetches the file into folder (the check's own download folder), writing its steps to status
// and stopping when status is cancelled (looked at between pieces). The body goes to the file
// as it arrives; a notification file over 64 KB, or an installer over 512 MB or over its
// announced length, is a failed transfer. Succeeds when the whole file has been saved; every
// failure is explained in a warning, and a path that looks wrong is warned about first.
Outcome fetchUpdateFile(UpdateDownload what, const UpdateEntries &entries, UpdateServer server,
                        const QString &folder, Progress &status);
