/*
 * Sends one request to the host and turns the reply list into a result or an exception.
 * callHostApi does the exchange, and callHostApiForText narrows its result to a text. The group
 * chooses both the channel name and the codec, so one string settles where a message goes and how
 * it is encoded.
 */
#include "webview_webkit/host_api_channel.h"

#include "toolkit/channels/basic_message_channel.h"
#include "webview_webkit/host_api_codecs.h"

namespace webview_webkit {

using toolkit::StandardValue;
using toolkit::ValueList;

std::string hostApiChannelName(const std::string& group, const std::string& operation) {
    return std::string(kHostApiChannelPrefix) + "." + group + "." + operation;
}

// The parameters are taken by value because the coroutine needs them after its caller has moved
// on. A reply of [] gives null, [5] gives 5, and ["e", "m"] throws with code "e", message "m" and
// null details.
toolkit::Task<StandardValue> callHostApi(std::string group, std::string operation, ValueList arguments) {
    const std::string name = hostApiChannelName(group, operation);
    const auto reply =
        co_await toolkit::BasicMessageChannel(name, codecForGroup(group)).send(std::move(arguments));
    // A null reply counts as no answer; an operation without a result answers with an empty list
    // instead.
    if (!reply || reply->isNull()) {
        throw HostApiException("channel-error",
                               "Unable to establish connection on channel: \"" + name + "\".", nullptr);
    }
    if (!reply->is<ValueList>()) throw toolkit::FormatError("the reply on " + name + " is not a list");
    const ValueList& list = reply->as<ValueList>();
    // Told apart by length alone: more than one element is an error, whatever it holds.
    if (list.size() > 1) {
        const StandardValue code = list[0];
        const StandardValue message = list[1];
        if (!code.is<std::string>()) throw toolkit::FormatError("an error reply on " + name + " has no code");
        // A message that is not a text becomes empty instead of hiding the host's code behind a
        // second failure.
        throw HostApiException(code.as<std::string>(),
                               message.is<std::string>() ? message.as<std::string>() : "",
                               list.size() > 2 ? list[2] : StandardValue());
    }
    if (list.empty()) co_return StandardValue();
    StandardValue result = list[0];
    co_return result;
}

toolkit::Task<std::optional<std::string>> callHostApiForText(std::string group, std::string operation,
                                                             ValueList arguments) {
    const StandardValue result =
        co_await callHostApi(std::move(group), std::move(operation), std::move(arguments));
    if (result.isNull()) co_return std::nullopt;
    co_return result.as<std::string>();
}

}  // namespace webview_webkit
