#pragma once

#include <QString>
#include <optional>

namespace webview_qt {

// The Qt WebEngine version the module was built against ("" when the build had none).
extern const char* const kBuiltWebEngineVersion;

// Where the client module is: beside the running program, else where the build put
// it; none when it is in neither place.
std::optional<QString> modulePath();

}  // namespace webview_qt
