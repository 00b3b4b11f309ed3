/*
 * Imitates a video engine without decoding anything: positions are computed from the clock and
 * frames are plain colours. Method calls enter through handle, which records them and applies
 * scripted delays and failures before answer carries them out, mostly on a player found by its
 * texture id. A player loads once its video events are listened to, and reports back through its
 * two event sinks. Its position is a base plus the time run since, so a new speed, a play or a
 * pause first moves the base and then sets the end timer anew.
 */
#include "plugins/sim_engine/sim_engine.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "plugins/engine_channel.h"
#include "plugins/frame_capture.h"
#include "toolkit/channels/event_channel.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/texture/texture_registry.h"

namespace plugins {

using toolkit::Json;

namespace {

// As the real engine answers an added subtitle: a text, or a local file that exists,
// becomes the next subtitle track; anything else (an address, a missing file) fails.
Json subtitleAddAnswer(SimEngine::Player& p, const std::string& value) {
    const auto request = toolkit::tryParseJson(value);
    const bool valid = request && request->is_object();
    const std::string id = valid ? request->value("subtitle_id", "") : "";
    const std::string content = valid ? request->value("subtitle_content", "") : "";
    const QString path = QString::fromStdString(valid ? request->value("subtitle_url", "") : "");
    const bool loads = !content.empty() || (QDir::isAbsolutePath(path) && QFileInfo(path).isFile());
    // Tracks count from 1 for each player, and a failed add uses up no number: a good, a bad and a
    // good add answer 1, -1 and 2.
    const std::int64_t index = loads ? ++p.addedSubtitles : -1;
    return Json{{"event", "subtitlesAdded"},
                {"success", loads},
                {"values", {{"subtitle_id", id}, {"subtitle_index", std::to_string(index)}}}};
}

}  // namespace

SimEngine::SimEngine() : m_channel(engine_channel::kMethodChannel, toolkit::ChannelSide::platform) {
    m_channel.setMethodCallHandler([this](toolkit::MethodCall call) { return handle(std::move(call)); });
}

SimEngine::~SimEngine() {
    *m_alive = false;
    // The handlers capture this, so they are taken off their channels before the members they use
    // are destroyed.
    m_channel.setMethodCallHandler({});
    for (const auto& [id, p] : m_players) {
        toolkit::EventChannel(engine_channel::videoEventsOf(id)).setStreamHandler({});
        toolkit::EventChannel(engine_channel::extendEventsOf(id)).setStreamHandler({});
        // dispose has already given back the texture of a disposed player, though the player
        // itself stays in the map.
        if (!p->disposed) toolkit::TextureRegistry::instance().unregisterTexture(id);
    }
}

// A second script for the same method replaces the first, along with what was left of its count.
void SimEngine::failCall(const std::string& method, std::string code, int times) {
    m_failures[method] = {std::move(code), times};
}

void SimEngine::delayCall(const std::string& method, std::int64_t ms) {
    m_delays[method] = ms;
}

toolkit::Task<Json> SimEngine::handle(toolkit::MethodCall call) {
    // Recorded before any delay or failure, so callsOf also shows the calls that never reached
    // answer.
    m_calls.push_back(call);
    if (const auto d = m_delays.find(call.method); d != m_delays.end() && d->second > 0) {
        // The engine may be destroyed during the wait. The weak pointer lives in the coroutine, so
        // it can be tested afterwards without touching a member.
        const std::weak_ptr<bool> alive = m_alive;
        co_await toolkit::delay(d->second);
        if (alive.expired()) throw toolkit::PlatformException("engineGone", "the engine was shut down");
    }
    // Looked up after the delay, so a failure scripted during the wait still applies. With a count
    // of 2, the first call leaves 1, the second leaves 0 and drops the entry, and the third is
    // answered.
    if (auto f = m_failures.find(call.method); f != m_failures.end() && f->second.second > 0) {
        // Copied out because the entry that holds the code may be erased before the throw.
        const auto code = f->second.first;
        if (--f->second.second == 0) m_failures.erase(f);
        throw toolkit::PlatformException(code, "scripted failure of " + call.method);
    }
    co_return answer(call);
}

// Finds the player a call is meant for, or throws noPlayer when the id is absent, not an integer
// or unknown. Arguments that are not an object take the same way out, so the lookup of the method
// below runs on an object.
SimEngine::Player& SimEngine::require(const Json& args) {
    const auto it = args.is_object() ? args.find("textureId") : args.end();
    if (it == args.end() || !it->is_number_integer())
        throw toolkit::PlatformException("noPlayer", "call without a texture id");
    const auto p = m_players.find(it->get<std::int64_t>());
    // The extension channel outlives the player: its release comes after the dispose.
    const bool releasing = args.value("method", "") == "releaseExtendChannel";
    if (p == m_players.end() || (p->second->disposed && !releasing))
        throw toolkit::PlatformException("noPlayer", "no player " + std::to_string(it->get<std::int64_t>()));
    return *p->second;
}

Json SimEngine::answer(const toolkit::MethodCall& call) {
    const auto& m = call.method;
    const auto& a = call.arguments;
    if (m == "init") {
        // The methods down to the orientation ones need no player. They must stay above the call
        // to require, which throws when there is no texture id.
        m_kestelPath = engine_channel::argument<std::string>(a, "kestelPath");
        return nullptr;
    }
    if (m == "create") return create(a);
    if (m == "setGlobalOption") {
        m_globalOptions[engine_channel::argument<std::string>(a, "key")] =
            engine_channel::argument<std::string>(a, "value");
        return nullptr;
    }
    if (m == "setSystemBar" || m == "setBrightness" || m == "setSystemVolume") return nullptr;
    if (m == "getWinCurrentBrightness") return m_brightnessLevel;
    if (m == "getCurrentVolumePercent") return m_volumeLevel;
    if (m == "setOrientationPortrait" || m == "setOrientationLandscape") return true;

    Json target = a;
    // The method name is written into a copy of the arguments because require sees only those, and
    // must let a release through for a disposed player.
    if (m == "releaseExtendChannel" && target.is_object()) target["method"] = m;
    auto& p = require(target);
    if (m == "dispose") {
        dispose(p);
        return nullptr;
    }
    if (m == "play" || m == "pause") {
        setPlaying(p, m == "play");
        return nullptr;
    }
    if (m == "position") {
        // No timer draws frames while a player runs, so it is the polling of the position that
        // moves the picture on.
        publishFrame(p);
        return positionOf(p);
    }
    if (m == "seekTo") {
        const auto at = a.find("location");
        if (at == a.end() || !at->is_number_integer())
            throw toolkit::PlatformException("badArgs", "no location");
        // With a duration of 60000, a location of 70000 lands on 60000 and one of -5 on 0.
        p.baseMs = std::clamp<std::int64_t>(at->get<std::int64_t>(), 0, p.durationMs);
        p.baseAtMs = toolkit::Clock::nowMs();
        publishFrame(p);
        p.videoSink.success(Json{{"event", "bufferingStart"}});
        p.videoSink.success(Json{{"event", "bufferingEnd"}});
        // Reports one buffered range, from the new position to ten seconds ahead but not past the
        // end: at 55000 of 60000 it is 55000 to 60000.
        p.videoSink.success(Json{
            {"event", "bufferingUpdate"},
            {"values", Json::array({Json::array({p.baseMs, std::min(p.baseMs + 10000, p.durationMs)})})}});
        // The running end timer was set for the old position, so it has to be set again.
        armEnd(p);
        return nullptr;
    }
    if (m == "setVolume") {
        p.volume = engine_channel::argument<double>(a, "volume");
        return nullptr;
    }
    if (m == "setMute") {
        p.mute = engine_channel::argument<bool>(a, "mute");
        return nullptr;
    }
    if (m == "setLooping") {
        p.looping = engine_channel::argument<bool>(a, "looping");
        return nullptr;
    }
    if (m == "setSpeedRate") {
        // The time run so far must be settled at the old speed. Otherwise 1000 ms played at speed
        // 1 would turn into 2000 as soon as the speed became 2.
        rebase(p);
        p.speed = engine_channel::argument<double>(a, "speed");
        armEnd(p);
        return nullptr;
    }
    if (m == "setOption") {
        const auto key = engine_channel::argument<std::string>(a, "key");
        const auto value = engine_channel::argument<std::string>(a, "value");
        p.options[key] = value;
        if (key == "rw.instance.set_playback_speed") {
            rebase(p);
            // Text that is not a number reads as 0: the position then stands still and armEnd sets
            // no timer.
            p.speed = QString::fromStdString(value).toDouble();
            armEnd(p);
        } else if (key == "rw.instance.add_subtitle" && m_answersSubtitleAdds) {
            p.videoSink.success(subtitleAddAnswer(p, value));
        }
        return nullptr;
    }
    if (m == "getOption") {
        const auto it = p.options.find(engine_channel::argument<std::string>(a, "key"));
        // A key that was never set answers with an empty string, not an error.
        return it == p.options.end() ? std::string() : it->second;
    }
    if (m == "getMetaData") return p.media.metaData;
    if (m == "getCurrentVideoFrame")
        return captureFrame(p, engine_channel::argument<std::string>(a, "filePath"));
    if (m == "releaseExtendChannel") {
        p.extendReleased = true;
        return nullptr;
    }
    throw toolkit::PlatformException("notImplemented", "unknown method " + m);
}

Json SimEngine::create(const Json& args) {
    if (!args.is_object()) throw toolkit::PlatformException("badArgs", "create without a map");
    auto p = std::make_unique<Player>();
    // The texture id doubles as the player's id: it is the key in m_players and names both event
    // channels.
    p->textureId = toolkit::TextureRegistry::instance().registerTexture();
    p->createArgs = args;
    p->media = m_media;
    p->durationMs = m_media.durationMs;
    if (const auto uri = args.find("uri"); uri != args.end() && uri->is_string()) {
        p->uri = uri->get<std::string>();
        const QUrl url(QString::fromStdString(p->uri));
        if (url.isLocalFile()) p->localPath = url.toLocalFile().toStdString();
    }
    if (const auto opt = args.find("option"); opt != args.end() && opt->is_object())
        for (const auto& [k, v] : opt->items())
            if (v.is_string()) p->options[k] = v.get<std::string>();
    // Read before the move below, which leaves p empty. The player goes into the map before the
    // handlers are set, since they look it up there by id.
    const auto id = p->textureId;
    m_players[id] = std::move(p);

    const std::weak_ptr<bool> alive = m_alive;
    toolkit::EventChannel(engine_channel::videoEventsOf(id))
        .setStreamHandler({[this, alive, id](const Json&, toolkit::EventSink sink) {
                               if (!alive.expired()) listenVideo(id, std::move(sink));
                           },
                           {}});
    toolkit::EventChannel(engine_channel::extendEventsOf(id))
        .setStreamHandler({[this, alive, id](const Json&, toolkit::EventSink sink) {
                               if (alive.expired()) return;
                               if (auto it = m_players.find(id); it != m_players.end())
                                   it->second->extendSink = std::move(sink);
                           },
                           {}});
    return Json{{"textureId", id}};
}

// Loading starts when the video events are listened to, not at create, so there is a sink to take
// the initialized event. A listener that comes after that event only replaces the sink.
void SimEngine::listenVideo(std::int64_t textureId, toolkit::EventSink sink) {
    auto it = m_players.find(textureId);
    if (it == m_players.end()) return;
    auto& p = *it->second;
    p.videoSink = std::move(sink);
    if (p.initializedSent || p.disposed) return;
    p.loadTimer =
        toolkit::Timer::singleShot(m_loadDelayMs, [this, alive = std::weak_ptr<bool>(m_alive), textureId] {
            // The engine or the player may have gone during the load delay, so the player is
            // looked up again by id instead of being held by reference.
            if (alive.expired()) return;
            if (auto found = m_players.find(textureId); found != m_players.end() && !found->second->disposed)
                sendInitialized(*found->second);
        });
}

void SimEngine::sendInitialized(Player& p) {
    // Set before the events go out, so that a later listen does not start another load.
    p.initializedSent = true;
    p.videoSink.success(Json{{"event", "initialized"},
                             {"duration", p.durationMs},
                             {"width", p.media.width},
                             {"height", p.media.height},
                             {"needFristFrameCallback", false}});
    p.videoSink.success(Json{{"event", "onHDRStatus"}, {"status", 0}});
}

// A small picture of the playing frame's colour, at the media's shape, under the rule
// the real engine keeps: only inside a capture folder the app named.
bool SimEngine::captureFrame(const Player& p, const std::string& path) const {
    // The folders come from the global options, so a capture succeeds only after setGlobalOption
    // has named one.
    const auto target = captureTarget(captureRoots(m_globalOptions), QString::fromStdString(path));
    if (!target) return false;
    // The longer side becomes 160 pixels: media of 1920 by 1080 gives a picture of 160 by 90.
    QImage frame(QSize(p.media.width, p.media.height).scaled(160, 160, Qt::KeepAspectRatio),
                 QImage::Format_RGB32);
    frame.fill(frameColourAt(positionOf(p)));
    return writeJpeg(frame, *target);
}

std::int64_t SimEngine::positionOf(const Player& p) const {
    if (!p.playing) return p.baseMs;
    // Wall time is scaled by the speed: a base of 5000 and 2000 ms at speed 1.5 give 8000. The
    // result is capped at the duration, as the end timer may run late.
    const auto elapsed = static_cast<double>(toolkit::Clock::nowMs() - p.baseAtMs) * p.speed;
    return std::min(p.durationMs, p.baseMs + static_cast<std::int64_t>(elapsed));
}

QColor SimEngine::frameColourAt(std::int64_t positionMs) {
    // A tenth of a second moves the colour, so each poll of a playing player shows a new one.
    const auto step = static_cast<int>((positionMs / 100) % 256);
    return QColor(step, 255 - step, 64);
}

void SimEngine::publishFrame(Player& p) {
    // Nothing is drawn before the first play or after dispose, when the texture is no longer
    // registered.
    if (p.disposed || !p.firstFrameSent) return;
    const auto at = positionOf(p);
    // A paused player that is polled keeps its position, so the same picture is not published
    // again.
    if (p.framePositionMs == at) return;
    p.framePositionMs = at;
    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    frame.fill(frameColourAt(at));
    toolkit::TextureRegistry::instance().publishFrame(p.textureId, std::move(frame));
}

// Makes the current position the new base without moving it. Callers do this before they change
// the speed or the playing state, since positionOf applies the present values to all the time
// since the base.
void SimEngine::rebase(Player& p) {
    const auto now = positionOf(p);
    // Counted in media time, so a second at speed 2 adds 2000. It must come before baseMs is
    // overwritten.
    if (p.playing) p.playedMs += now - p.baseMs;
    p.baseMs = now;
    p.baseAtMs = toolkit::Clock::nowMs();
}

void SimEngine::setPlaying(Player& p, bool playing) {
    rebase(p);
    // A repeated play or pause sends no event and leaves the end timer as it was.
    if (p.playing == playing) return;
    p.playing = playing;
    if (playing && p.baseMs >= p.durationMs) p.baseMs = 0;  // play after the end starts over
    p.videoSink.success(Json{{"event", playing ? "onStart" : "onPause"}});
    if (playing && !p.firstFrameSent) {
        // Must be set before publishFrame, which draws nothing while it is false. It stays set, so
        // firstFrame is sent once for each player.
        p.firstFrameSent = true;
        publishFrame(p);
        p.videoSink.success(
            Json{{"event", "firstFrame"}, {"width", p.media.width}, {"height", p.media.height}});
    }
    // Needed for a pause too: armEnd then cancels the timer and sets no new one.
    armEnd(p);
}

// Counts from baseMs, so the base has to be up to date when this is called.
void SimEngine::armEnd(Player& p) {
    p.endTimer.cancel();
    if (!p.playing || p.speed <= 0) return;
    // Rounded up so that the timer does not fire before the position reaches the end: 1000 ms left
    // at speed 1.5 takes 667 ms, while 666 would stop at 999.
    const auto remaining =
        static_cast<std::int64_t>(std::ceil(static_cast<double>(p.durationMs - p.baseMs) / p.speed));
    p.endTimer = toolkit::Timer::singleShot(std::max<std::int64_t>(remaining, 0),
                                            [this, alive = std::weak_ptr<bool>(m_alive), id = p.textureId] {
                                                if (alive.expired()) return;
                                                if (auto it = m_players.find(id); it != m_players.end())
                                                    finish(*it->second);
                                            });
}

void SimEngine::finish(Player& p) {
    // Settles the time really played before the jump to the end, so a finish forced by reachEnd
    // does not count the skipped part as played.
    rebase(p);
    p.baseMs = p.durationMs;
    // Like a real engine kept open at the end: it stops there without a pause notice.
    p.playing = false;
    // reachEnd can come here while the timer is still pending, which would complete the player a
    // second time.
    p.endTimer.cancel();
    publishFrame(p);
    p.videoSink.success(Json{{"event", "completed"}});
}

void SimEngine::reachEnd(std::int64_t textureId) {
    if (auto it = m_players.find(textureId); it != m_players.end() && !it->second->disposed)
        finish(*it->second);
}

std::size_t SimEngine::livePlayers() const {
    std::size_t live = 0;
    for (const auto& [id, p] : m_players)
        if (!p->disposed) ++live;
    return live;
}

void SimEngine::dispose(Player& p) {
    // Has to run while playing is still true, or the last stretch would be missing from the
    // play_time sent below.
    rebase(p);
    p.playing = false;
    p.disposed = true;
    p.loadTimer.cancel();
    p.endTimer.cancel();
    toolkit::TextureRegistry::instance().unregisterTexture(p.textureId);
    if (m_sendsStatistics)
        p.extendSink.success(
            Json{{"event", "onStat"}, {"play_time", p.playedMs}, {"duration", p.durationMs}});
    // The closing events go to the extension sink, with the statistics ahead of onDestroy. The
    // player stays in the map so that its channel can be released afterwards.
    p.extendSink.success(Json{{"event", "onDestroy"}});
}

// An unknown id is ignored. A disposed player still gets the event, as it does in the two senders
// below.
void SimEngine::sendEvent(std::int64_t textureId, Json event) {
    if (auto it = m_players.find(textureId); it != m_players.end())
        it->second->videoSink.success(std::move(event));
}

void SimEngine::sendExtendEvent(std::int64_t textureId, Json event) {
    if (auto it = m_players.find(textureId); it != m_players.end())
        it->second->extendSink.success(std::move(event));
}

void SimEngine::sendError(std::int64_t textureId, std::string code, std::string message) {
    if (auto it = m_players.find(textureId); it != m_players.end())
        it->second->videoSink.error(std::move(code), std::move(message));
}

// Also returns disposed players, so their last state can be read. The engine keeps ownership of
// the result.
const SimEngine::Player* SimEngine::player(std::int64_t textureId) const {
    const auto it = m_players.find(textureId);
    return it == m_players.end() ? nullptr : it->second.get();
}

std::int64_t SimEngine::positionMs(std::int64_t textureId) const {
    const auto* p = player(textureId);
    return p ? positionOf(*p) : 0;
}

std::optional<std::int64_t> SimEngine::lastTextureId() const {
    if (m_players.empty()) return std::nullopt;
    // The map is ordered by id, so this is the highest one, disposed or not. It is the newest
    // player as long as the registry hands out rising ids.
    return m_players.rbegin()->first;
}

std::vector<toolkit::MethodCall> SimEngine::callsOf(const std::string& method) const {
    std::vector<toolkit::MethodCall> out;
    for (const auto& c : m_calls)
        if (c.method == method) out.push_back(c);
    return out;
}

}  // namespace plugins
