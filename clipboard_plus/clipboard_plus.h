#pragma once

#include <memory>
#include <string>

#include "toolkit/async/task.h"

namespace clipboard_plus {

// The native side of the clipboard plug-in as the app reaches it.
class ClipboardPlusPlatform {
public:
    virtual ~ClipboardPlusPlatform() = default;
    // The native side's answer: whether the clipboard now holds the image.
    [[nodiscard]] virtual toolkit::Task<bool> writeImage(std::string imagePath) = 0;

    // The process-wide implementation, by default the channel one.
    static ClipboardPlusPlatform& instance();
    // Tests put a double in; nullptr goes back to the channel.
    static void setInstance(std::shared_ptr<ClipboardPlusPlatform> platform);
};

// Talks to the plug-in over the channel "clipboard_plus".
class MethodChannelClipboardPlus : public ClipboardPlusPlatform {
public:
    static constexpr const char* kChannel = "clipboard_plus";
    // Fails when the plug-in is missing or answers with anything but a boolean.
    [[nodiscard]] toolkit::Task<bool> writeImage(std::string imagePath) override;
};

// Puts texts and image files on the system clipboard.
class ClipboardPlus {
public:
    // Hands the text over without waiting; always true.
    [[nodiscard]] toolkit::Task<bool> writeText(std::string text);
    [[nodiscard]] toolkit::Task<bool> writeImage(std::string imagePath);
};

ClipboardPlus& clipboardPlus();

}  // namespace clipboard_plus
