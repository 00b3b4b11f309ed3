/*
 * Forwards WebView2 settings as method calls on the channel set up by the base controller, and
 * answers the calls the engine makes back. The answering handler is installed when the view
 * channel is created and removed in the destructor.
 */
#include "webview_windows_ex/webview_controller.h"

#include "toolkit/core/errors.h"

namespace webview_windows_ex {
namespace {

using toolkit::Json;

// Calls the engine makes to the player. A permission request gets no decision: the
// contract has no value that means deny, so the engine applies its own default.
toolkit::Task<Json> answerEngineCall(toolkit::MethodCall call) {
    // The null reply stands for no decision; a permission request whose arguments are not an
    // object is rejected like an unknown method.
    if (call.method == "permissionRequested" && call.arguments.is_object()) co_return Json();
    throw toolkit::MissingPluginException("Unknown method " + call.method);
}

}  // namespace

WebviewController::WebviewController(QObject* parent)
    : webview_sarn::WebviewController(Engine{kPluginChannel, false}, parent) {}

WebviewController::~WebviewController() {
    // The channel is empty if no view channel was ever created, so there may be no handler to
    // clear.
    if (m_answeringChannel) m_answeringChannel->setMethodCallHandler({});
}

toolkit::Task<std::optional<std::string>> WebviewController::getWebViewVersion() {
    const Json version = co_await toolkit::MethodChannel(kPluginChannel).invokeMethod("getWebViewVersion");
    // Any reply other than a string, null included, counts as no version.
    if (version.is_string()) co_return version.get<std::string>();
    co_return std::nullopt;
}

void WebviewController::onViewChannelCreated(const toolkit::MethodChannel& viewChannel) {
    m_answeringChannel.emplace(viewChannel.name());
    m_answeringChannel->setMethodCallHandler(answerEngineCall);
}

void WebviewController::setIsZoomControlEnabled(bool isEnabled) {
    invokeViewMethod("setIsZoomControlEnabled", Json{{"isEnabled", isEnabled}});
}

void WebviewController::setPopupWindowPolicy(WebviewPopupWindowPolicy policy) {
    // The policy travels as its position in the enum, allow 0, deny 1, sameWindow 2, so reordering
    // the enumerators changes the message.
    invokeViewMethod("setPopupWindowPolicy", static_cast<int>(policy));
}

void WebviewController::setBackgroundColor(std::int64_t color) {
    invokeViewMethod("setBackgroundColor", color);
}

void WebviewController::manuallySetFocus() {
    invokeViewMethod("manuallySetFocus");
}

void WebviewController::setOffset(QPointF topLeftInWindow, double devicePixelRatio) {
    invokeViewMethod("setOffset", Json::array({topLeftInWindow.x(), topLeftInWindow.y(), devicePixelRatio}));
}

}  // namespace webview_windows_ex
