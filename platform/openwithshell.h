#pragma once

#include <QString>

// Asks the desktop to open a document path or web address; a warning box on failure.
void openWithShell(const QString &target);
