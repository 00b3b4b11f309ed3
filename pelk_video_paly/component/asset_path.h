#pragma once

#include <QString>

namespace pelk {

// The Qt resource of an asset path as the screens name it ("assets/images/…").
QString assetResource(const QString& path);

}  // namespace pelk
