/*
 * Acts as the native end of a web view plug-in that draws into textures. The plug-in channel
 * starts and disposes views, and each view has a method channel and an event channel named after
 * its texture id. A loadUrl on a view's channel publishes a frame of one colour to its texture,
 * and incoming calls on both kinds of channel go into one log. Events travel back through the sink
 * stored when the app listens, so sendEvent delivers nothing before that. Disposing a view
 * releases its texture, while its channel handlers stay until the destructor.
 */
#include "plugins/webview_sim/windows_engine_sim.h"

#include "toolkit/channels/event_channel.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/texture/texture_registry.h"

namespace webview_sim {
namespace {

using toolkit::ChannelSide;
using toolkit::Json;
using toolkit::MethodCall;
using toolkit::MethodChannel;

// Lets the view handler return a null answer without being a coroutine itself, so its captures are
// not needed after it returns.
toolkit::Task<Json> answerNull() {
    co_return Json();
}

void publishPage(std::int64_t textureId, const std::string& url) {
    QImage frame(WindowsEngineSim::kFrameSize, WindowsEngineSim::kFrameSize,
                 QImage::Format_ARGB32_Premultiplied);
    frame.fill(WindowsEngineSim::pageColor(url));
    toolkit::TextureRegistry::instance().publishFrame(textureId, std::move(frame));
}

}  // namespace

WindowsEngineSim::WindowsEngineSim(std::string pluginChannel) : m_pluginChannel(std::move(pluginChannel)) {
    MethodChannel(m_pluginChannel, ChannelSide::platform).setMethodCallHandler([this](MethodCall call) {
        return handlePluginCall(std::move(call.method), std::move(call.arguments));
    });
}

WindowsEngineSim::~WindowsEngineSim() {
    MethodChannel(m_pluginChannel, ChannelSide::platform).setMethodCallHandler({});
    // m_views keeps the ids of disposed views as well, because their handlers still have to be
    // cleared; the texture check below skips what disposeView already released.
    for (auto id : m_views) {
        MethodChannel(viewChannel(id), ChannelSide::platform).setMethodCallHandler({});
        toolkit::EventChannel(viewChannel(id) + "/events").setStreamHandler({});
        // A view the app never disposed still gives its texture back.
        if (toolkit::TextureRegistry::instance().isRegistered(id)) {
            toolkit::TextureRegistry::instance().unregisterTexture(id);
        }
    }
}

QColor WindowsEngineSim::pageColor(const std::string& url) {
    // FNV-1a: the same address always renders the same colour, different ones differ.
    std::uint32_t hash = 2166136261u;
    // Reading the bytes as unsigned keeps those above 127 from being sign-extended, and the
    // product wraps at 32 bits as the hash expects.
    for (unsigned char c : url) hash = (hash ^ c) * 16777619u;
    // The low three bytes become red, green and blue: "a" hashes to 0xE40C292C, which gives 44, 41
    // and 12.
    return QColor::fromRgb(hash & 0xff, (hash >> 8) & 0xff, (hash >> 16) & 0xff);
}

std::string WindowsEngineSim::viewChannel(std::int64_t textureId) const {
    return m_pluginChannel + "/" + std::to_string(textureId);
}

void WindowsEngineSim::failNextInitialize(std::string code, std::string message) {
    // There is one slot, so a second call before the next "initialize" replaces the first error.
    m_initializeError.emplace(std::move(code), std::move(message));
}

toolkit::Task<Json> WindowsEngineSim::handlePluginCall(std::string method, Json arguments) {
    // Logged before the call is acted on, so failing and unknown methods are recorded too.
    m_calls.push_back({m_pluginChannel, method, arguments});
    if (method == "initialize") {
        // The exchange empties the slot while reading it, so one "initialize" fails and the
        // following one works. The throw comes before a texture is registered, so nothing needs
        // undoing.
        if (auto error = std::exchange(m_initializeError, std::nullopt)) {
            throw toolkit::PlatformException(error->first, error->second);
        }
        const std::int64_t id = toolkit::TextureRegistry::instance().registerTexture();
        startView(id);
        co_return Json{{"textureId", id}};
    }
    if (method == "dispose") {
        // An argument that is not an integer releases nothing, yet the call still answers null.
        if (arguments.is_number_integer()) disposeView(arguments.get<std::int64_t>());
        co_return Json();
    }
    if (method == "getWebViewVersion") co_return m_version ? Json(*m_version) : Json();
    throw toolkit::PlatformException("unimplemented", "no method " + method);
}

void WindowsEngineSim::startView(std::int64_t textureId) {
    m_views.push_back(textureId);
    const std::string channel = viewChannel(textureId);
    MethodChannel(channel, ChannelSide::platform)
        .setMethodCallHandler([this, channel, textureId](MethodCall call) {
            // The page is published before the call is logged because logging moves the method and
            // arguments away. Other methods, or a loadUrl without text, are just logged and
            // answered with null.
            if (call.method == "loadUrl" && call.arguments.is_string()) {
                publishPage(textureId, call.arguments.get<std::string>());
            }
            m_calls.push_back({channel, std::move(call.method), std::move(call.arguments)});
            return answerNull();
        });
    toolkit::EventChannel(channel + "/events")
        .setStreamHandler({[sinks = m_sinks, textureId](const Json&, toolkit::EventSink sink) {
                               (*sinks)[textureId] = sink;
                           },
                           [sinks = m_sinks, textureId](const Json&) { sinks->erase(textureId); }});
}

void WindowsEngineSim::disposeView(std::int64_t textureId) {
    // The check makes a second dispose of the same id do nothing.
    if (toolkit::TextureRegistry::instance().isRegistered(textureId)) {
        toolkit::TextureRegistry::instance().unregisterTexture(textureId);
    }
}

bool WindowsEngineSim::sendEvent(std::int64_t textureId, const std::string& type, Json value) {
    const auto it = m_sinks->find(textureId);
    // A stored sink can have stopped being current, so finding one is not enough to report the
    // event as sent.
    if (it == m_sinks->end() || !it->second.isCurrent()) return false;
    it->second.success(Json{{"type", type}, {"value", std::move(value)}});
    return true;
}

toolkit::Task<Json> WindowsEngineSim::callApp(std::int64_t textureId, std::string method, Json arguments) {
    // Goes out on the channel the view receives calls on, but is not logged in m_calls.
    return MethodChannel(viewChannel(textureId), ChannelSide::platform)
        .invokeMethod(std::move(method), std::move(arguments));
}

std::vector<std::string> WindowsEngineSim::viewMethods(std::int64_t textureId) const {
    std::vector<std::string> out;
    const std::string channel = viewChannel(textureId);
    // Matching the full channel name leaves out plug-in channel calls such as "initialize" and
    // those of other views.
    for (const auto& c : m_calls)
        if (c.channel == channel) out.push_back(c.method);
    return out;
}

std::vector<WindowsEngineSim::Call> WindowsEngineSim::callsOf(const std::string& method) const {
    std::vector<Call> out;
    for (const auto& c : m_calls)
        if (c.method == method) out.push_back(c);
    return out;
}

}  // namespace webview_sim
