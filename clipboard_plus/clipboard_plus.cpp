/*
 * Puts text on the clipboard through Qt directly, but hands images to a platform object that by
 * default asks the native plug-in over a method channel. That object sits in one process-wide
 * slot, which setInstance() can refill. ClipboardPlus::writeImage() reads the slot at each call,
 * so a swap counts from the next image on.
 */
#include "clipboard_plus/clipboard_plus.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include "toolkit/channels/method_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"

namespace clipboard_plus {
namespace {

struct PlatformSlot {
    std::shared_ptr<ClipboardPlusPlatform> platform = std::make_shared<MethodChannelClipboardPlus>();
};

PlatformSlot& platformSlot() {
    return toolkit::Singleton<PlatformSlot>::instance();
}

}  // namespace

// The reference lasts until setInstance() replaces the platform, unless someone else also holds
// it.
ClipboardPlusPlatform& ClipboardPlusPlatform::instance() {
    return *platformSlot().platform;
}

void ClipboardPlusPlatform::setInstance(std::shared_ptr<ClipboardPlusPlatform> platform) {
    platformSlot().platform = platform ? std::move(platform) : std::make_shared<MethodChannelClipboardPlus>();
}

toolkit::Task<bool> MethodChannelClipboardPlus::writeImage(std::string imagePath) {
    // The channel lives in the coroutine's frame, so it is still there when the answer arrives.
    const toolkit::MethodChannel channel(kChannel);
    toolkit::Json arguments = toolkit::Json::object();
    arguments["imagePath"] = std::move(imagePath);
    const toolkit::Json answer = co_await channel.invokeMethod("writeImage", std::move(arguments));
    if (!answer.is_boolean())
        throw toolkit::TypeError("the clipboard plug-in answered writeImage without a boolean");
    co_return answer.get<bool>();
}

toolkit::Task<bool> ClipboardPlus::writeText(std::string text) {
    // Qt reports no result for setText(), so the true below doesn't confirm the write.
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    co_return true;
}

toolkit::Task<bool> ClipboardPlus::writeImage(std::string imagePath) {
    // Keeps the platform alive across the wait should a test swap it meanwhile.
    const auto platform = platformSlot().platform;
    co_return co_await platform->writeImage(std::move(imagePath));
}

ClipboardPlus& clipboardPlus() {
    return toolkit::Singleton<ClipboardPlus>::instance();
}

}  // namespace clipboard_plus
