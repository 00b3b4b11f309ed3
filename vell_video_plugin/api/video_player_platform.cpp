/*
 * Turns player operations into method calls on one channel, and engine events into decoded
 * VideoEvents. An operation packs its arguments into a JSON map, mostly with the texture id, and
 * sends it through call(); the reply is then dropped by discard or checked and converted. Events
 * arrive on channels named after the texture and pass through listenDecoded, which reports what
 * cannot be decoded to the error callback. buildView supplies the widget that shows a texture.
 */
#include "vell_video_plugin/api/video_player_platform.h"

#include <cstdio>

#include "toolkit/channels/event_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/singletons.h"
#include "toolkit/texture/shared_gl.h"
#include "vell_video_plugin/api/gl_texture_view.h"
#include "vell_video_plugin/api/texture_view.h"

namespace vell {

using toolkit::Json;

namespace {

Json textureJson(TextureId textureId) {
    return textureId ? Json(*textureId) : Json(nullptr);
}

// Takes extra by value and adds the id to it: id 7 with a volume of 0.5 gives {"volume": 0.5,
// "textureId": 7}. Without a texture the key stays and holds null.
Json withTexture(TextureId textureId, Json extra = Json::object()) {
    extra["textureId"] = textureJson(textureId);
    return extra;
}

// Starts from an explicit object so that an empty map goes out as {} and not as null.
Json stringMapJson(const StringMap& map) {
    Json out = Json::object();
    for (const auto& [k, v] : map) out[k] = v;
    return out;
}

toolkit::Subscription listenDecoded(const std::string& channel, VideoEvent (*decode)(const Json&),
                                    VideoPlayerPlatform::OnEvent onEvent,
                                    VideoPlayerPlatform::OnError onError) {
    // Both callbacks below need the error handler, and it can be moved into only one of them, so
    // they share it.
    auto errors = std::make_shared<VideoPlayerPlatform::OnError>(std::move(onError));
    return toolkit::EventChannel(channel).listen(
        [decode, onEvent = std::move(onEvent), errors](const Json& raw) {
            VideoEvent event;
            // Only the decoding is guarded: a malformed event goes to the error handler and is
            // dropped, while an exception thrown by onEvent itself passes through and is not
            // reported as a malformed event.
            try {
                event = decode(raw);
            } catch (const toolkit::FormatError&) {
                if (*errors) (*errors)(std::current_exception());
                return;
            }
            if (onEvent) onEvent(event);
        },
        [errors](std::exception_ptr error) {
            if (*errors) (*errors)(error);
        });
}

// Waits for a call whose reply carries nothing. The callers stay plain functions:
// g++ 12 cannot build a coroutine whose awaited expression holds a braced map.
Task<void> discard(Task<Json> pending) {
    co_await std::move(pending);
}

}  // namespace

// Also the tail of the event channel names, so listening without a texture uses a name ending in
// "null".
std::string textureIdText(TextureId textureId) {
    return textureId ? std::to_string(*textureId) : "null";
}

VideoPlayerPlatform::VideoPlayerPlatform() : m_channel(kVideoPlayerChannel) {}

VideoPlayerPlatform& VideoPlayerPlatform::instance() {
    return toolkit::Singleton<VideoPlayerPlatform>::instance();
}

bool VideoPlayerPlatform::isDesktop() {
    return toolkit::isDesktop();
}

// The kind of view is settled when it is built and does not change afterwards. Qt deletes the view
// along with its parent; with a null parent the caller owns it.
QWidget* VideoPlayerPlatform::buildView(std::int64_t textureId, QWidget* parent) const {
    // Through OpenGL where the engine's frames are drawn with it (see toolkit::glVideo).
    if (toolkit::glVideo()) return new GlTextureView(textureId, parent);
    return new TextureView(textureId, parent);
}

Task<Json> VideoPlayerPlatform::call(const char* method, Json arguments) {
    return m_channel.invokeMethod(std::string(method), std::move(arguments));
}

Task<void> VideoPlayerPlatform::init(std::string kestelPath) {
    return discard(call("init", Json{{"kestelPath", std::move(kestelPath)}}));
}

Task<Json> VideoPlayerPlatform::create(DataSource source) {
    Json args = Json::object();
    // Each source kind sends its own keys, and a missing value goes as null. A network source with
    // an hls hint sends uri and formatHint "hls" plus the common keys below; a file source sends
    // no formatHint, and an asset source has asset and package in place of both.
    switch (source.sourceType) {
        case DataSourceType::asset:
            args["asset"] = source.asset ? Json(*source.asset) : Json(nullptr);
            args["package"] = source.package ? Json(*source.package) : Json(nullptr);
            break;
        case DataSourceType::network:
        case DataSourceType::qorv:
            args["uri"] = source.uri ? Json(*source.uri) : Json(nullptr);
            args["formatHint"] =
                source.formatHint ? Json(videoFormatWireText(*source.formatHint)) : Json(nullptr);
            break;
        case DataSourceType::file:
            args["uri"] = source.uri ? Json(*source.uri) : Json(nullptr);
            break;
    }
    // Headers that are present but empty go as {}, absent ones as null, so the two stay distinct
    // on the wire.
    if (!args.contains("headers"))
        args["headers"] = source.headers ? stringMapJson(*source.headers) : Json(nullptr);
    // The player's own mute goes separately once it runs.
    args["mute"] = false;
    args["isSystemPlayer"] = source.isSystemPlayer;
    args["multiPlayer"] = source.multiPlayer;
    args["option"] = stringMapJson(source.option);
    auto pending = call("create", std::move(args));
    Json reply = co_await std::move(pending);
    co_return reply;
}

Task<void> VideoPlayerPlatform::dispose(TextureId textureId) {
    return discard(call("dispose", withTexture(textureId)));
}
Task<void> VideoPlayerPlatform::play(TextureId textureId) {
    return discard(call("play", withTexture(textureId)));
}
Task<void> VideoPlayerPlatform::pause(TextureId textureId) {
    return discard(call("pause", withTexture(textureId)));
}

Task<Duration> VideoPlayerPlatform::getPosition(TextureId textureId) {
    // Without a texture the position is zero and the engine is not asked. Play, pause and seekTo
    // in that state still go out, with a null textureId.
    if (!textureId) co_return Duration(0);
    auto pending = call("position", withTexture(textureId));
    const Json reply = co_await std::move(pending);
    // Only whole milliseconds are accepted: 1500 becomes 1.5 seconds, while a null or fractional
    // reply throws TypeError.
    if (!reply.is_number_integer()) throw toolkit::TypeError("position reply is not integer milliseconds");
    co_return milliseconds(reply.get<std::int64_t>());
}

Task<void> VideoPlayerPlatform::seekTo(TextureId textureId, Duration position) {
    return discard(call("seekTo", withTexture(textureId, Json{{"location", inMilliseconds(position)}})));
}

Task<void> VideoPlayerPlatform::setVolume(TextureId textureId, double volume) {
    return discard(call("setVolume", withTexture(textureId, Json{{"volume", volume}})));
}

Task<void> VideoPlayerPlatform::setMute(TextureId textureId, bool mute) {
    return discard(call("setMute", withTexture(textureId, Json{{"mute", mute}})));
}

Task<void> VideoPlayerPlatform::setLooping(TextureId textureId, bool /*looping*/) {
    // The engine loops nothing here: the kit always asks it not to.
    return discard(call("setLooping", withTexture(textureId, Json{{"looping", false}})));
}

Task<void> VideoPlayerPlatform::setSpeedRate(TextureId textureId, std::optional<double> speed) {
    // An absent speed is sent as 1.0 and not skipped, so it replaces a rate set earlier.
    return discard(call("setSpeedRate", withTexture(textureId, Json{{"speed", speed.value_or(1.0)}})));
}

Task<void> VideoPlayerPlatform::setOption(TextureId textureId, std::string key, std::string value) {
    return discard(call("setOption",
                        withTexture(textureId, Json{{"key", std::move(key)}, {"value", std::move(value)}})));
}

Task<std::string> VideoPlayerPlatform::getOption(TextureId textureId, std::string key) {
    // Kept in a variable before the await, since g++ 12 cannot build a coroutine that awaits an
    // expression with a braced map.
    auto pending = call("getOption", withTexture(textureId, Json{{"key", std::move(key)}, {"param", ""}}));
    const Json reply = co_await std::move(pending);
    if (!reply.is_string()) throw toolkit::TypeError("getOption reply is not text");
    co_return reply.get<std::string>();
}

Task<void> VideoPlayerPlatform::setGlobalOption(std::string key, std::string value) {
    return discard(call("setGlobalOption", Json{{"key", std::move(key)}, {"value", std::move(value)}}));
}

Task<std::string> VideoPlayerPlatform::getMetaData(TextureId textureId) {
    auto pending = call("getMetaData", withTexture(textureId));
    const Json reply = co_await std::move(pending);
    if (!reply.is_string()) throw toolkit::TypeError("getMetaData reply is not text");
    co_return reply.get<std::string>();
}

Task<bool> VideoPlayerPlatform::getCurrentVideoFrame(TextureId textureId, std::string filePath) {
    auto pending =
        call("getCurrentVideoFrame", withTexture(textureId, Json{{"filePath", std::move(filePath)}}));
    const Json reply = co_await std::move(pending);
    // Anything but a boolean true counts as failure, so a null reply gives false instead of
    // throwing.
    co_return reply.is_boolean() && reply.get<bool>();
}

Task<void> VideoPlayerPlatform::releaseExtendChannel(TextureId textureId) {
    return discard(call("releaseExtendChannel", withTexture(textureId)));
}

Task<std::optional<bool>> VideoPlayerPlatform::setOrientationPortrait(TextureId textureId) {
    // Desktops are not asked: an empty result means no call was made, whereas false means the
    // engine's reply was not true.
    if (isDesktop()) co_return std::nullopt;
    auto pending = call("setOrientationPortrait", withTexture(textureId));
    const Json reply = co_await std::move(pending);
    co_return std::optional<bool>(reply.is_boolean() && reply.get<bool>());
}

Task<bool> VideoPlayerPlatform::setOrientationLandscape(TextureId textureId) {
    // Here a desktop gets plain false, which the caller cannot tell from an engine that answered
    // false.
    if (isDesktop()) co_return false;
    auto pending = call("setOrientationLandscape", withTexture(textureId));
    const Json reply = co_await std::move(pending);
    co_return reply.is_boolean() && reply.get<bool>();
}

Task<void> VideoPlayerPlatform::setSystemBar(bool show) {
    // Only iOS hides the bar without the engine; none of the desktops is iOS.
    return discard(call("setSystemBar", Json{{"show", show}}));
}

Task<std::optional<double>> VideoPlayerPlatform::getWinCurrentBrightness() {
    auto pending = call("getWinCurrentBrightness");
    const Json reply = co_await std::move(pending);
    std::optional<double> level;
    // A reply that is no number leaves the level empty, so unknown stays distinct from 0. Whole
    // numbers are accepted and converted to double.
    if (reply.is_number()) level = reply.get<double>();
    co_return level;
}

Task<std::optional<double>> VideoPlayerPlatform::getCurrentVolumePercent() {
    auto pending = call("getCurrentVolumePercent");
    const Json reply = co_await std::move(pending);
    std::optional<double> level;
    if (reply.is_number()) level = reply.get<double>();
    co_return level;
}

Task<void> VideoPlayerPlatform::setBrightness(double percent) {
    return discard(call("setBrightness", Json{{"percent", percent}}));
}

Task<void> VideoPlayerPlatform::setSystemVolume(double percent) {
    return discard(call("setSystemVolume", Json{{"percent", percent}}));
}

// For texture 7 the channel name is the prefix followed by 7, so each texture has its own stream
// of events. A map the decoder refuses reaches onError, not onEvent.
toolkit::Subscription VideoPlayerPlatform::videoEventsFor(TextureId textureId, OnEvent onEvent,
                                                          OnError onError) const {
    return listenDecoded(kVideoEventsPrefix + textureIdText(textureId), &decodeVideoEvent, std::move(onEvent),
                         std::move(onError));
}

// Differs from videoEventsFor in prefix and decoder. Names other than onStat and onDestroy still
// reach onEvent, as events of type unknown, so the callback must expect them.
toolkit::Subscription VideoPlayerPlatform::extendEventsFor(TextureId textureId, OnEvent onEvent,
                                                           OnError onError) const {
    return listenDecoded(kExtendEventsPrefix + textureIdText(textureId), &decodeExtendEvent,
                         std::move(onEvent), std::move(onError));
}

}  // namespace vell
