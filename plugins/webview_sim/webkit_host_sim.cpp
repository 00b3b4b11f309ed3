/*
 * Plays the host end of the WebKit channels for the operations in one fixed list. The constructor
 * puts a handler on each operation's channel, and they all lead to handle, which logs the message
 * and replies from a table of scripted answers. answerWith and failWith write that table, and
 * sendCallback goes the other way, from host to player. The handlers point back at this object, so
 * the destructor takes them off again.
 */
#include "plugins/webview_sim/webkit_host_sim.h"

#include "toolkit/channels/basic_message_channel.h"
#include "webview_webkit/host_api_channel.h"
#include "webview_webkit/host_api_codecs.h"

namespace webview_sim {
namespace {

using toolkit::ChannelSide;
using toolkit::StandardValue;
using toolkit::ValueList;

// Splits at the first dot: "WKWebViewHostApi.create" gives "WKWebViewHostApi" and "create". The
// text must hold a dot, since without one both halves are the whole text.
std::pair<std::string, std::string> splitOperation(const std::string& operation) {
    const auto dot = operation.find('.');
    return {operation.substr(0, dot), operation.substr(dot + 1)};
}

// The codec follows from the group alone, so incoming operations and outgoing callbacks of one
// group are encoded alike.
toolkit::BasicMessageChannel channelOf(const std::string& operation, ChannelSide side) {
    const auto [group, name] = splitOperation(operation);
    return toolkit::BasicMessageChannel(webview_webkit::hostApiChannelName(group, name),
                                        webview_webkit::codecForGroup(group), side);
}

}  // namespace

const std::vector<std::string>& WebKitHostSim::hostOperations() {
    // Built on the first call and shared afterwards. Constructor and destructor both walk this
    // list, so an operation added here is registered and removed without further changes.
    static const std::vector<std::string> operations = {
        "NSObjectHostApi.dispose",
        "NSObjectHostApi.addObserver",
        "NSUrlHostApi.getAbsoluteString",
        "WKPreferencesHostApi.createFromWebViewConfiguration",
        "WKPreferencesHostApi.setJavaScriptEnabled",
        "WKScriptMessageHandlerHostApi.create",
        "WKNavigationDelegateHostApi.create",
        "WKUIDelegateHostApi.create",
        "WKUserContentControllerHostApi.createFromWebViewConfiguration",
        "WKUserContentControllerHostApi.addScriptMessageHandler",
        "WKUserContentControllerHostApi.addUserScript",
        "WKWebViewConfigurationHostApi.create",
        "WKWebViewConfigurationHostApi.createFromWebView",
        "WKWebViewConfigurationHostApi.setAllowsInlineMediaPlayback",
        "WKWebViewConfigurationHostApi.setMediaTypesRequiringUserActionForPlayback",
        "WKWebViewHostApi.create",
        "WKWebViewHostApi.setUIDelegate",
        "WKWebViewHostApi.setNavigationDelegate",
        "WKWebViewHostApi.loadRequest",
        "WKWebViewHostApi.evaluateJavaScript",
        "WKWebViewHostApi.getCustomUserAgent",
        "WKWebViewHostApi.setCustomUserAgent",
        "WKWebViewHostApi.reload",
        "WKWebViewHostApi.setBackgroundTransparent",
        "WKWebViewHostApi.setInspectable",
        "WKWebViewHostApi.sendMacMouseDownEvent",
    };
    return operations;
}

WebKitHostSim::WebKitHostSim() {
    for (const auto& operation : hostOperations()) {
        // Each handler keeps its own copy of the operation name, which is how the one handle
        // method knows the channel a message came in on.
        channelOf(operation, ChannelSide::platform)
            .setMessageHandler(
                [this, operation](StandardValue message) { return handle(operation, std::move(message)); });
    }
}

WebKitHostSim::~WebKitHostSim() {
    for (const auto& operation : hostOperations()) unregister(operation);
}

void WebKitHostSim::unregister(const std::string& operation) {
    channelOf(operation, ChannelSide::platform).setMessageHandler({});
}

// The parameters are taken by value because a coroutine keeps them in its frame; references could
// dangle once it suspends.
toolkit::Task<StandardValue> WebKitHostSim::handle(std::string operation, StandardValue message) {
    // A message that is not a list is still logged, with empty arguments.
    m_messages.push_back({operation, message.is<ValueList>() ? message.as<ValueList>() : ValueList{}});
    const auto it = m_replies.find(operation);
    // An operation with no script replies with an empty list, unlike answerWith given null, which
    // replies with a list holding one null. The stored reply is copied, so it serves later calls
    // too.
    co_return it == m_replies.end() ? ValueList{} : it->second;
}

void WebKitHostSim::answerWith(const std::string& operation, StandardValue result) {
    m_replies[operation] = ValueList{std::move(result)};
}

void WebKitHostSim::failWith(const std::string& operation, std::string code, StandardValue message,
                             StandardValue details) {
    // An error is a list of three in this order, where a result is a list of one. Both share one
    // slot per operation, so the later of answerWith and failWith decides.
    m_replies[operation] = ValueList{std::move(code), std::move(message), std::move(details)};
}

toolkit::Task<std::optional<StandardValue>> WebKitHostSim::sendCallback(const std::string& operation,
                                                                        ValueList arguments) {
    // Callbacks sent here are not added to m_messages, which holds incoming messages only.
    return channelOf(operation, ChannelSide::platform).send(std::move(arguments));
}

std::vector<std::string> WebKitHostSim::operations() const {
    std::vector<std::string> out;
    for (const auto& m : m_messages) out.push_back(m.operation);
    return out;
}

// Returns copies in arrival order, so the result outlives clearMessages.
std::vector<WebKitHostSim::Message> WebKitHostSim::messagesOf(const std::string& operation) const {
    std::vector<Message> out;
    for (const auto& m : m_messages)
        if (m.operation == operation) out.push_back(m);
    return out;
}

}  // namespace webview_sim
