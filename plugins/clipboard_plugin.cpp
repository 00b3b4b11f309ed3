#include "plugins/clipboard_plugin.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "toolkit/channels/method_channel.h"
#include "toolkit/core/errors.h"

namespace plugins {
namespace {

toolkit::MethodChannel clipboardChannel() {
    return toolkit::MethodChannel(ClipboardPlugin::kChannel, toolkit::ChannelSide::platform);
}

// True only when the clipboard reads back an image of the file's size: a file that is
// no image, or a clipboard that refused it, answers false.
bool putImageOnClipboard(const QString& path) {
    const QImage image(path);
    if (image.isNull()) return false;
    auto* clipboard = QGuiApplication::clipboard();
    clipboard->setImage(image);
    const QImage held = clipboard->image();
    return !held.isNull() && held.size() == image.size();
}

[[nodiscard]] toolkit::Task<toolkit::Json> answerClipboardCall(toolkit::MethodCall call) {
    if (call.method != "writeImage") throw toolkit::MissingPluginException(call.method);
    const auto path = call.arguments.is_object() ? call.arguments.find("imagePath") : call.arguments.end();
    if (!call.arguments.is_object() || path == call.arguments.end() || !path->is_string()) {
        throw toolkit::PlatformException("bad_args", "writeImage needs a text \"imagePath\"");
    }
    co_return toolkit::Json(putImageOnClipboard(QString::fromStdString(path->get<std::string>())));
}

}  // namespace

ClipboardPlugin::ClipboardPlugin() {
    clipboardChannel().setMethodCallHandler(answerClipboardCall);
}

ClipboardPlugin::~ClipboardPlugin() {
    clipboardChannel().setMethodCallHandler({});
}

}  // namespace plugins
