#pragma once

#include <QString>

#include "toolkit/core/platform.h"

namespace toolkit {

// The family the app writes its texts in on a platform: on Linux the CJK face every
// measurement and screenshot is made with, elsewhere the system's own Chinese face.
QString appFontFamily(Platform p);

// Makes the app's font the application's default; call once, after the application
// object exists.
void useAppFont();

}  // namespace toolkit
