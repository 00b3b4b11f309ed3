#pragma once

#include <string>

class QKeyEvent;

namespace pelk {

// The logical key id, in decimal text, that the shortcuts know a Qt key by.
std::string logicalKeyId(int qtKey);

// Emits a shortcut key's press or release on the event bus under its key id and
// accepts the event; any other key is left to the view (false).
bool routeShortcutKey(QKeyEvent* event, const void* context);

}  // namespace pelk
