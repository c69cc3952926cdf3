#pragma once

#include <QString>

// A program version: major and minor, shown as "0.14" (the minor as two digits).
struct Version {
    int major = 0;
    int minor = 0;

    auto operator<=>(const Version &) const = default;
};

// The version of this program.
Version ownVersion();
// "major.minor" with the minor as two digits.
QString versionText(const Version &version);

// An upgrade is offered only for a newer version; anything else is up to date. Majors count
// before minors, so 1.00 is newer than 0.14 and 0.15 is not newer than 1.02.
inline bool upgradeOffered(const Version &own, const Version &available)
{
    return available > own;
}
inline bool upToDate(const Version &own, const Version &available)
{
    return !upgradeOffered(own, available);
}
