#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class Progress;

// Set false by the update check before its first transfer and true by the status window's
// Cancel button; a transfer reads it between pieces.
inline bool updateCancelled = false;

// Names the server's base address ("http://127.0.0.1:8080") in place of the maker's server and
// the test host; for tests.
inline constexpr char UpdateServerVariable[] = "OMBREL_UPDATE_URL";

// Where the notification file lies on the server and under which name it is saved.
inline const QString NotificationPath = QStringLiteral("/software/ombrel/update.txt");
inline const QString NotificationFile = QStringLiteral("update.txt");

// The address of a path on the maker's server (https), or on the test host when the check was
// started with the right button (2) and Alt (4); the environment variable above replaces both.
QUrl updateUrl(const QString &path, int button, int shift);
// "Ombrel/0.14".
QString userAgent();

// The reason shown after "Unable to communicate with server - " for a connection error code
// (the codes of the Windows Internet library, which name the common failures).
QString connectionErrorReason(int code);
// The text of the box shown for an HTTP status other than 200.
QString httpStatusMessage(int status);
void reportHttpStatus(int status);

// Writes the data into the temporary folder under a plain file name; a warning box and false
// when that fails.
bool saveToTempFolder(const QString &fileName, const QByteArray &data);

// Fetches the notification file (what 0) or the file named by update object 1 into the
// temporary folder, writing its steps to status and honouring UpdateCancelled. Every failure
// is explained in a warning box; true when the file has been saved.
bool fetchUpdateFile(int what, int button, int shift, Progress &status);
