/*
 * Turns calls on the engine's method channel into operations on mpv players, kept in a map under
 * the id of the texture each one draws to. Creating a player and capturing a frame have to wait,
 * so they run as coroutines; the other calls are answered in one synchronous step. A player ends
 * in two stages: dispose shuts it down but leaves its map entry, and releaseExtendChannel closes
 * its event channels and removes the entry. Since the engine can be destroyed while a create is
 * waiting, that coroutine tests a shared alive flag before it touches the engine again.
 */
#include "plugins/mpv_engine/mpv_engine.h"

#include <QUrl>
#include <clocale>

#include "plugins/engine_channel.h"
#include "plugins/frame_capture.h"
#include "toolkit/channels/event_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/texture/shared_gl.h"
#include "toolkit/texture/texture_registry.h"

namespace plugins {

using toolkit::Json;

using engine_channel::argument;
using engine_channel::extendEventsOf;
using engine_channel::videoEventsOf;

namespace {

// Empty handlers replace the lambdas that create installed, so a later listen on either channel no
// longer reaches this player.
void closeChannels(std::int64_t textureId) {
    toolkit::EventChannel(videoEventsOf(textureId)).setStreamHandler({});
    toolkit::EventChannel(extendEventsOf(textureId)).setStreamHandler({});
}

// What mpv may open: a local file, or an http(s) address. Other protocols mpv knows
// (its own in-memory, descriptor or device sources) are not for the app to name.
std::string playableTarget(const std::string& uri) {
    const QUrl url(QString::fromStdString(uri));
    // A file URL is reduced to its plain path. A bare path has no scheme, so the leading slash is
    // tested separately; a relative name such as clip.mkv, or empty text, matches none of the
    // tests and throws.
    if (url.isLocalFile()) return url.toLocalFile().toStdString();
    if (!uri.empty() && uri.front() == '/') return uri;
    if (url.scheme() == "http" || url.scheme() == "https") return uri;
    throw toolkit::PlatformException("badSource", "the engine plays local files and http(s) addresses");
}

}  // namespace

MpvEngine::MpvEngine() : m_channel(engine_channel::kMethodChannel, toolkit::ChannelSide::platform) {
    // mpv refuses to start under a locale whose numbers are not written the C way.
    std::setlocale(LC_NUMERIC, "C");
    // The handler holds a bare this, so the destructor has to take it off the channel before the
    // members go.
    m_channel.setMethodCallHandler([this](toolkit::MethodCall call) { return handle(std::move(call)); });
}

// The flag goes down first, so that a create resuming later sees it through its own copy of the
// pointer and gives up.
MpvEngine::~MpvEngine() {
    *m_alive = false;
    m_channel.setMethodCallHandler({});
    for (const auto& [id, player] : m_players) {
        closeChannels(id);
        // Entries already disposed have given their texture back and only wait for their release,
        // so they are not disposed a second time.
        if (!player->isShutDown()) dispose(*player);
    }
    m_players.clear();
}

// The call is taken by value: it then lives in the coroutine's frame and survives the waits,
// whatever the sender does with its own copy.
toolkit::Task<Json> MpvEngine::handle(toolkit::MethodCall call) {
    if (call.method == "getCurrentVideoFrame") co_return co_await captureFrame(call.arguments);
    if (call.method == "create") co_return co_await create(call.arguments);
    co_return answer(call);
}

// Calls that name no running player come first. Below the plain require, the id is checked before
// the method name, so an unknown method sent with an unknown id is reported as noPlayer, not as
// notImplemented.
Json MpvEngine::answer(const toolkit::MethodCall& call) {
    const auto& m = call.method;
    const auto& a = call.arguments;
    if (m == "init") {
        argument<std::string>(a, "kestelPath");
        return nullptr;
    }
    if (m == "setGlobalOption") {
        m_globalOptions[argument<std::string>(a, "key")] = argument<std::string>(a, "value");
        return nullptr;
    }
    // Screen and system volume calls get fixed answers; nothing is read or changed for them.
    if (m == "setSystemBar" || m == "setBrightness" || m == "setSystemVolume") return nullptr;
    if (m == "getWinCurrentBrightness" || m == "getCurrentVolumePercent") return 1.0;
    if (m == "setOrientationPortrait" || m == "setOrientationLandscape") return false;
    if (m == "releaseExtendChannel") {
        // This may come after dispose, so a player already shut down is accepted. With the default
        // the call would throw and the entry would stay until the engine ends.
        release(require(a, true)->textureId());
        return nullptr;
    }

    const auto player = require(a);
    if (m == "dispose") {
        dispose(*player);
        return nullptr;
    }
    if (m == "play") {
        player->play();
        return nullptr;
    }
    if (m == "pause") {
        player->pause();
        return nullptr;
    }
    if (m == "position") return player->positionMs();
    if (m == "seekTo") {
        player->seekTo(argument<std::int64_t>(a, "location"));
        return nullptr;
    }
    if (m == "setVolume") {
        player->setVolume(argument<double>(a, "volume"));
        return nullptr;
    }
    if (m == "setMute") {
        player->setMute(argument<bool>(a, "mute"));
        return nullptr;
    }
    if (m == "setLooping") {
        player->setLooping(argument<bool>(a, "looping"));
        return nullptr;
    }
    if (m == "setSpeedRate") {
        player->setSpeed(argument<double>(a, "speed"));
        return nullptr;
    }
    if (m == "setOption") {
        player->setOption(argument<std::string>(a, "key"), argument<std::string>(a, "value"));
        return nullptr;
    }
    if (m == "getOption") return player->option(argument<std::string>(a, "key"));
    if (m == "getMetaData") return player->metaData();
    throw toolkit::PlatformException("notImplemented", "unknown method " + m);
}

// Arguments are checked before a core is made, so a bad one costs no core. Until start takes it
// over, the raw core belongs to this coroutine, which is why both the failed wait and the shutdown
// path destroy it.
toolkit::Task<Json> MpvEngine::create(Json args) {
    if (!args.is_object()) throw toolkit::PlatformException("badArgs", "create without a map");
    mpv::MpvPlayer::Setup setup;
    // A missing uri reads as empty text and is refused as badSource.
    setup.target = playableTarget(args.value("uri", ""));
    if (const auto headers = args.find("headers"); headers != args.end()) {
        setup.headerFields = mpv::headerFields(*headers);
        setup.streamOptions = mpv::networkStreamOptions(setup.target, *headers);
    } else {
        // Asked for even without headers, because an http(s) target still gets its protocol limit
        // from here.
        setup.streamOptions = mpv::networkStreamOptions(setup.target, nullptr);
    }
    if (const auto opt = args.find("option"); opt != args.end() && opt->is_object())
        for (const auto& [k, v] : opt->items())
            if (v.is_string()) setup.options[k] = v.get<std::string>();
    // A copy in the coroutine's frame, since m_alive itself goes away with the engine.
    const auto alive = m_alive;
    mpv_handle* core = co_await m_maker->make(qEnvironmentVariable(kHeadlessVariable) == "1");
    try {
        // Known by now as a rule: the probe started with the engine, beside the core's making.
        const bool gl = co_await toolkit::awaitGlVideo();
        setup.gl = gl;
    } catch (...) {
        mpv_terminate_destroy(core);
        throw;
    }
    // Tested after the last wait: nothing below suspends, so this one test covers the uses of
    // m_reaper and m_players.
    if (!*alive) {
        mpv_terminate_destroy(core);
        throw toolkit::PlatformException("engineFailed", "the engine is shutting down");
    }
    setup.textureId = toolkit::TextureRegistry::instance().registerTexture();
    // Kept aside because setup is moved from on the next line.
    const auto id = setup.textureId;
    const auto player = mpv::MpvPlayer::start(std::move(setup), core, m_reaper);
    m_players[id] = player;

    // The channel handlers hold the player weakly: they do not prolong its life, and a listen that
    // comes after its end does nothing.
    const std::weak_ptr<mpv::MpvPlayer> weak = player;
    toolkit::EventChannel(videoEventsOf(id))
        .setStreamHandler({[weak](const Json&, toolkit::EventSink sink) {
                               if (const auto p = weak.lock()) p->setVideoSink(std::move(sink));
                           },
                           {}});
    toolkit::EventChannel(extendEventsOf(id))
        .setStreamHandler({[weak](const Json&, toolkit::EventSink sink) {
                               if (const auto p = weak.lock()) p->setExtendSink(std::move(sink));
                           },
                           {}});
    co_return Json{{"textureId", id}};
}

std::shared_ptr<mpv::MpvPlayer> MpvEngine::require(const Json& args, bool evenDisposed) const {
    const auto id = argument<std::int64_t>(args, "textureId");
    const auto it = m_players.find(id);
    if (it == m_players.end() || (it->second->isShutDown() && !evenDisposed))
        throw toolkit::PlatformException("noPlayer", "no player " + std::to_string(id));
    return it->second;
}

// Leaves the map alone, which lets the destructor call it while iterating. Callers bring only
// players not yet shut down, either by testing first or by going through require.
void MpvEngine::dispose(mpv::MpvPlayer& player) {
    toolkit::TextureRegistry::instance().unregisterTexture(player.textureId());
    player.shutdown();
}

// The extension channel outlives the player until the app lets it go.
void MpvEngine::release(std::int64_t textureId) {
    const auto it = m_players.find(textureId);
    if (it == m_players.end()) return;
    if (!it->second->isShutDown()) dispose(*it->second);
    closeChannels(textureId);
    // Erased last, as dispose works on a reference to the player this entry owns.
    m_players.erase(it);
}

// A path that captureTarget turns down gives false rather than an error, and is found out before
// any frame is asked for. The shared pointer keeps the player object alive over the wait even if a
// release erases its entry meanwhile, and after the wait only locals are used.
toolkit::Task<Json> MpvEngine::captureFrame(Json args) {
    const auto player = require(args);
    const auto path = QString::fromStdString(argument<std::string>(args, "filePath"));
    const auto target = plugins::captureTarget(plugins::captureRoots(m_globalOptions), path);
    if (!target) co_return false;
    const QImage frame = co_await player->captureFrame();
    co_return plugins::writeJpeg(frame, *target);
}

std::int64_t MpvEngine::positionMs(std::int64_t textureId) const {
    const auto it = m_players.find(textureId);
    // Unlike require, an unknown id is no error here and reads as 0.
    return it == m_players.end() ? 0 : it->second->positionMs();
}

std::string MpvEngine::propertyText(std::int64_t textureId, const char* name) const {
    const auto it = m_players.find(textureId);
    return it == m_players.end() ? std::string() : it->second->propertyText(name);
}

std::optional<std::int64_t> MpvEngine::lastTextureId() const {
    if (m_players.empty()) return std::nullopt;
    // The map is ordered by id, so this is the highest one, counting players that are disposed but
    // not yet released.
    return m_players.rbegin()->first;
}

}  // namespace plugins
