#pragma once

#include <QString>
#include <QVariant>

// The user's settings, kept between runs in the configuration folder ("Ombrel/Ombrel.conf"
// under XDG_CONFIG_HOME). Read where they are used, so a changed home is followed.
QVariant loadSetting(const QString &key, const QVariant &fallback = {});
void saveSetting(const QString &key, const QVariant &value);
