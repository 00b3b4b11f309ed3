#pragma once

#include <QString>
#include <string>

namespace pelk {

// The Qt resource of an asset path as the screens name it ("assets/images/…").
QString assetResource(const QString& path);
inline QString assetResource(const std::string& path) {
    return assetResource(QString::fromStdString(path));
}

}  // namespace pelk
