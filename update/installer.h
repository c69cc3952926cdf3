#pragma once

#include <QString>

// True when the file's SHA-256 is the given one (hex digits, either case); false when the
// digest is missing or malformed or the file cannot be read.
bool installerDigestMatches(const QString &path, const QString &sha256);

// Starts the verified installer as a program of its own, without a shell; false when it
// could not be started.
bool startInstaller(const QString &path);
