#include "platform/appdata.h"

#include <QStandardPaths>

namespace platform {

std::string appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}

} // namespace platform
