#pragma once

namespace plugins {

// The clipboard plug-in's native side: answers "writeImage" with {"imagePath": path}
// on "clipboard_plus" with whether the system clipboard now holds that image.
class ClipboardPlugin {
public:
    static constexpr const char* kChannel = "clipboard_plus";

    ClipboardPlugin();
    ~ClipboardPlugin();
    ClipboardPlugin(const ClipboardPlugin&) = delete;
    ClipboardPlugin& operator=(const ClipboardPlugin&) = delete;
};

}  // namespace plugins
