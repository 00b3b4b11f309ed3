/*
 * Turns each message on a host callback channel into a handler call and its outcome into the
 * reply. setCallbackHandler binds the handler, answer runs it for one message, and errorReply
 * shapes whatever was thrown. Success gives at most one element and failure three, so the length
 * tells them apart.
 */
#include "webview_webkit/callback_channel.h"

#include "toolkit/async/uncaught.h"
#include "toolkit/channels/basic_message_channel.h"
#include "webview_webkit/host_api_channel.h"
#include "webview_webkit/host_api_codecs.h"

namespace webview_webkit {
namespace {

using toolkit::StandardValue;
using toolkit::ValueList;

// HostApiException derives from PlatformException, so its clause must come first, or the wire
// details would be lost.
ValueList errorReply(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const HostApiException& e) {
        return {e.code(), e.message(), e.wireDetails()};
    } catch (const toolkit::PlatformException& e) {
        return {e.code(), e.message().empty() ? StandardValue() : StandardValue(e.message()), nullptr};
    } catch (...) {
        return {"error", toolkit::describeException(error), nullptr};
    }
}

toolkit::Task<StandardValue> answer(CallbackHandler handler, StandardValue message) {
    std::exception_ptr failure;
    try {
        if (!message.is<ValueList>()) throw toolkit::TypeError("a callback's arguments are not a list");
        const std::optional<StandardValue> result = co_await handler(message.as<ValueList>());
        // No result replies [], while a result that is itself null replies [null].
        if (!result) co_return ValueList{};
        co_return ValueList{*result};
    } catch (...) {
        failure = std::current_exception();
    }
    co_return errorReply(failure);
}

}  // namespace

void setCallbackHandler(const std::string& group, const std::string& operation, CallbackHandler handler) {
    const toolkit::BasicMessageChannel channel(hostApiChannelName(group, operation), codecForGroup(group));
    if (!handler) {
        channel.setMessageHandler({});
        return;
    }
    // The captured handler is const here, so each message copies it into its own coroutine, where
    // it lives on while the answer is awaited.
    channel.setMessageHandler([handler = std::move(handler)](StandardValue message) {
        return answer(handler, std::move(message));
    });
}

}  // namespace webview_webkit
