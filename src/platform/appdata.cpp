/*
 * Asks Qt for the user's generic data and cache locations, which carry no organisation or
 * application name.
 */
#include "platform/appdata.h"

#include <QStandardPaths>

namespace platform {

std::string appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}

std::string cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString();
}

} // namespace platform
