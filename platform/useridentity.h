#pragma once

#include <QString>

// This installation's user identity: four upper-case hexadecimal digits derived from the
// machine id and the user name, never "0000". Its first four characters become a calendar's
// CreatorId.
QString userIdentity();
// Replaces the identity (tests); an empty value goes back to the derived one.
void setUserIdentity(const QString &identity);
