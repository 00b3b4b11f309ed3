#include "pelk_video_paly/bridge/bridge.h"

#include <algorithm>

#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/log_category.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/redact.h"
#include "toolkit/core/singletons.h"
#include "toolkit/json/json_parse.h"

namespace pelk {
namespace {

const Json* memberOf(const Json& message, const char* key) {
    auto it = message.find(key);
    return it == message.end() ? nullptr : &*it;
}

bool isText(const Json* v) {
    return v != nullptr && v->is_string();
}
bool isObject(const Json* v) {
    return v != nullptr && v->is_object();
}

// The millisecond an id starts with: 13 decimal digits for centuries to come.
constexpr std::size_t kMsDigits = 13;

}  // namespace

Bridge::Bridge() : m_channel(channelName) {
    m_channel.setMethodCallHandler(
        [this](toolkit::MethodCall call) { return channelHandler(std::move(call)); });
}

Bridge::~Bridge() {
    m_channel.setMethodCallHandler({});
}

Bridge& Bridge::instance() {
    return toolkit::Singleton<Bridge>::instance();
}

Json Bridge::requestMessage(const std::string& id, const std::string& event, Json args) const {
    Json message = Json::object();
    message["id"] = id;
    message["event"] = event;
    message["data"] = args.is_null() ? Json::object() : std::move(args);
    return message;
}

toolkit::Task<Json> Bridge::invoke(const std::string& event, Json args) {
    const std::string id = newRequestId();
    const Json message = requestMessage(id, event, std::move(args));
    auto reply = m_tasks[id].future();
    sendMessage(BridgeMethod::REQ, message);
    return reply;
}

void Bridge::notify(const std::string& event, Json args) {
    const std::string id = newRequestId();
    const Json message = requestMessage(id, event, std::move(args));
    const auto order = ++m_noticeCount;
    m_notices.emplace(id, order);
    m_noticeOrder.emplace(order, id);
    // Beyond the bound the oldest is given up: a late answer to it is then ignored.
    while (m_notices.size() > kMaxUnansweredNotices) {
        m_notices.erase(m_noticeOrder.begin()->second);
        m_noticeOrder.erase(m_noticeOrder.begin());
    }
    sendMessage(BridgeMethod::REQ, message);
}

bool Bridge::settleNotice(const std::string& id, const std::string& errMsg) {
    const auto it = m_notices.find(id);
    if (it == m_notices.end()) return false;
    m_noticeOrder.erase(it->second);
    m_notices.erase(it);
    if (!errMsg.empty()) toolkit::reportUncaught(std::make_exception_ptr(BridgeError(errMsg)));
    return true;
}

std::string Bridge::newRequestId() {
    // An id is the millisecond and a random number below 100,000, so messages sent within
    // one millisecond meet a taken id now and then. No id is used twice in the process: a
    // reply must reach only its own caller, and the shell may still answer an old one.
    // Ids of an earlier millisecond cannot repeat; those of this one are refused.
    for (;;) {
        std::string id = CommonUtil::uuid();
        const std::string ms = id.substr(0, std::min<std::size_t>(id.size(), kMsDigits));
        if (ms != m_idMs) {
            m_idMs = ms;
            m_idsThisMs.clear();
        }
        if (m_idsThisMs.insert(id).second && !m_tasks.count(id) && !m_notices.count(id)) return id;
    }
}

void Bridge::broadcast(const std::string& event) {
    Json message = Json::object();
    message["id"] = newRequestId();
    message["event"] = event;
    message["data"] = Json::object();
    sendMessage(BridgeMethod::BROADCAST, message);
}

void Bridge::setInboundHandlers(std::map<std::string, InboundHandler> handlers) {
    m_handlers = std::move(handlers);
}

Json Bridge::deserialize(const std::string& text) {
    auto decoded = toolkit::parseJson(text);
    if (!decoded.is_object()) throw toolkit::FormatError("bridge message is not a JSON object");
    return decoded;
}

void Bridge::sendMessage(const char* method, const Json& message) {
    // The channel's own result carries nothing; answers come back as calls.
    toolkit::detach(m_channel.invokeMethod(method, message.dump()));
}

toolkit::Task<Json> Bridge::channelHandler(toolkit::MethodCall call) {
    try {
        if (!call.arguments.is_string()) throw toolkit::FormatError("bridge message must be a JSON text");
        const Json message = deserialize(call.arguments.get<std::string>());
        if (call.method == BridgeMethod::REQ) {
            handleRequest(message);
        } else if (call.method == BridgeMethod::RES) {
            handleReply(message);
        } else if (call.method == BridgeMethod::BROADCAST) {
            handleBroadcast(message);
        }
    } catch (const std::exception& e) {
        // The shell hears of it through the channel's error; the log keeps a trace on
        // this side too. Frames carry cookies: only the reason is written, redacted.
        qCWarning(lcBridge, "refused a %s frame from the shell: %s", call.method.c_str(),
                  toolkit::redact(e.what()).c_str());
        throw;
    }
    co_return Json();
}

void Bridge::handleRequest(const Json& message) {
    const Json* id = memberOf(message, "id");
    const Json* event = memberOf(message, "event");
    const Json* data = memberOf(message, "data");
    if (!isText(id) || !isText(event) || !isObject(data)) {
        throw toolkit::TypeError("bridge request needs a text id and event and an object data");
    }
    auto handler = m_handlers.find(event->get<std::string>());
    if (handler == m_handlers.end()) {
        sendMessage(BridgeMethod::RES, Json{{"id", *id}, {"err_msg", "invalid_method"}});
        return;
    }
    toolkit::detach(answer(handler->second, *data, id->get<std::string>()));
}

toolkit::Task<void> Bridge::answer(InboundHandler handler, Json data, std::string id) {
    Json reply = Json::object();
    reply["id"] = id;
    try {
        reply["data"] = co_await handler(std::move(data));
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        reply.erase("data");
        reply["err_msg"] = toolkit::describeException(std::current_exception());
    }
    if (toolkit::Singleton<Bridge>::exists()) instance().sendMessage(BridgeMethod::RES, reply);
}

void Bridge::handleReply(const Json& message) {
    const Json* id = memberOf(message, "id");
    const Json* data = memberOf(message, "data");
    const Json* err = memberOf(message, "err_msg");
    // The shell answers a request whose result carries nothing with a null or absent data,
    // as the window does; that still settles the request.
    const bool dataReadable = data == nullptr || data->is_null() || data->is_object();
    if (!isText(id) || !dataReadable || (err != nullptr && !err->is_null() && !err->is_string())) {
        toolkit::TypeError refused("bridge reply needs a text id and an object or null data");
        // The shell has answered the request, just not usably: it will not answer again,
        // so the caller hears of it instead of waiting for ever.
        if (isText(id)) {
            if (auto it = m_tasks.find(id->get<std::string>()); it != m_tasks.end()) {
                auto completer = it->second;
                m_tasks.erase(it);
                completer.completeError(refused);
            }
        }
        throw refused;
    }
    const std::string errMsg = err != nullptr && err->is_string() ? err->get<std::string>() : "";
    if (settleNotice(id->get<std::string>(), errMsg)) return;
    auto it = m_tasks.find(id->get<std::string>());
    if (it == m_tasks.end()) return;
    auto completer = it->second;
    m_tasks.erase(it);
    if (!errMsg.empty()) {
        completer.completeError(BridgeError(errMsg));
    } else {
        completer.complete(data == nullptr ? Json() : *data);
    }
}

void Bridge::handleBroadcast(const Json& message) {
    const Json* event = memberOf(message, "event");
    const Json* data = memberOf(message, "data");
    if (!isText(event) || !isObject(data))
        throw toolkit::TypeError("bridge broadcast needs a text event and data");
    auto handler = m_handlers.find(event->get<std::string>());
    if (handler == m_handlers.end()) return;
    toolkit::detach([](InboundHandler h, Json d) -> toolkit::Task<void> { co_await h(std::move(d)); }(
                                                     handler->second, *data));
}

}  // namespace pelk
