/*
 * Drives one mpv core for one texture: it turns player calls into asynchronous mpv requests, and
 * mpv's events into JSON events for the app. mpv's wakeup posts a drain to the UI thread; the
 * drain hands each event to a handler, which updates the cached state and emits only what changed.
 * Getters such as the position, track list and HDR flag are answered from that cache, not from
 * mpv. Opening queues options and headers before the load command, and the player counts as loaded
 * once the first frame is up and a round of start reads has come back. After shutdown the core and
 * renderer belong to the reaper, and further requests are refused.
 */
#include "plugins/mpv_engine/mpv_player.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "plugins/mpv_engine/core_reaper.h"
#include "plugins/mpv_engine/mpv_gl_source.h"
#include "plugins/mpv_engine/mpv_metadata.h"
#include "plugins/mpv_engine/mpv_node.h"
#include "plugins/mpv_engine/render_worker.h"
#include "plugins/mpv_engine/subtitle_request.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/texture/texture_registry.h"

Q_LOGGING_CATEGORY(lcMpvPlayer, "pelk.plugins.mpv")

namespace plugins::mpv {

using toolkit::Json;

namespace {

// Reply ids of the observed properties; command replies count from kFirstReply.
enum Observed : std::uint64_t {
    // Counting starts at 1 because 0 is the id used for requests whose answer nobody waits for.
    kTimePos = 1,
    kPause,
    kEofReached,
    kSubText,
    kPausedForCache,
    kVideoWidth,
    kVideoHeight,
    kDuration,
    kTrackList,
    kAudioId,
    kGamma,
    kFirstReply = 1000,
};

// The id comes back as reply_userdata with each change, which is how onPropertyChange tells the
// properties apart.
struct ObservedProperty {
    Observed id;
    const char* name;
    mpv_format format;
};

// One table serves both observing in open() and the start reads in onPlaybackRestart().
// onPropertyChange() casts the data according to the format given here, so a format changed here
// must be changed there too.
constexpr ObservedProperty kObserved[] = {
    {kTimePos, "time-pos", MPV_FORMAT_DOUBLE},
    {kPause, "pause", MPV_FORMAT_FLAG},
    {kEofReached, "eof-reached", MPV_FORMAT_FLAG},
    {kSubText, "sub-text", MPV_FORMAT_STRING},
    {kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG},
    {kVideoWidth, "dwidth", MPV_FORMAT_INT64},
    {kVideoHeight, "dheight", MPV_FORMAT_INT64},
    {kDuration, "duration", MPV_FORMAT_DOUBLE},
    {kTrackList, "track-list", MPV_FORMAT_NODE},
    {kAudioId, "aid", MPV_FORMAT_INT64},
    {kGamma, "video-params/gamma", MPV_FORMAT_STRING},
};

// What "initialized" carries or the app asks for right after it, read when the first
// frame is up; their reply ids are the observed ones plus kStartRead.
constexpr Observed kReadAtStart[] = {kVideoWidth, kVideoHeight, kDuration, kTrackList, kAudioId, kGamma};
// Start reads fall between the observed ids and the command ids: the width read is sent as 500 + 6
// = 506, and handleEvent() takes the 500 off again. New observed ids must stay below 500 to keep
// the three ranges apart.
constexpr std::uint64_t kStartRead = 500;

// Adding 0.5 before the cast, which cuts off the fraction, rounds to the nearest millisecond:
// 1.2346 s becomes 1235.1 and then 1235.
std::int64_t msOf(double seconds) {
    return static_cast<std::int64_t>(seconds * 1000.0 + 0.5);
}

// The format is tested before the pointer is followed: an unavailable property arrives as
// MPV_FORMAT_NONE without data, and counts as false here.
bool flagOf(const mpv_event_property& p) {
    return p.format == MPV_FORMAT_FLAG && *static_cast<int*>(p.data) != 0;
}

// mpv's names give the order of the bytes in memory, while Qt's RGB32 and ARGB32 are 32-bit words,
// whose bytes on a little-endian machine lie as B, G, R, A. The two 8888 formats are defined by
// byte order, as mpv's are.
QImage::Format screenshotFormat(const std::string& mpvFormat) {
    if (mpvFormat == "bgr0") return QImage::Format_RGB32;
    if (mpvFormat == "bgra") return QImage::Format_ARGB32;
    if (mpvFormat == "rgba") return QImage::Format_RGBA8888;
    if (mpvFormat == "rgb0") return QImage::Format_RGBX8888;
    return QImage::Format_Invalid;
}

// The reply is a map whose entries may come in any order, so the fields are gathered first and
// checked together afterwards. A missing entry, or one of another type, leaves its zero or null
// default and so ends in a null image.
QImage imageOfScreenshot(const mpv_node& node) {
    if (node.format != MPV_FORMAT_NODE_MAP) return {};
    std::int64_t w = 0, h = 0, stride = 0;
    std::string format;
    const mpv_byte_array* data = nullptr;
    for (int i = 0; i < node.u.list->num; ++i) {
        const std::string key = node.u.list->keys[i];
        const auto& v = node.u.list->values[i];
        if (key == "w" && v.format == MPV_FORMAT_INT64) w = v.u.int64;
        if (key == "h" && v.format == MPV_FORMAT_INT64) h = v.u.int64;
        if (key == "stride" && v.format == MPV_FORMAT_INT64) stride = v.u.int64;
        if (key == "format" && v.format == MPV_FORMAT_STRING) format = v.u.string;
        if (key == "data" && v.format == MPV_FORMAT_BYTE_ARRAY) data = v.u.ba;
    }
    const auto qtFormat = screenshotFormat(format);
    // The accepted formats take four bytes a pixel, so a row needs at least w * 4 bytes. A
    // 1920x1080 picture needs a stride of 7680 or more, and at 7680 a buffer of 8294400 bytes;
    // anything shorter would have QImage read past the end.
    if (!data || w <= 0 || h <= 0 || stride < w * 4 || qtFormat == QImage::Format_Invalid ||
        data->size < static_cast<std::size_t>(stride * h))
        return {};
    // A copy: the bytes belong to mpv's reply.
    return QImage(static_cast<const uchar*>(data->data), static_cast<int>(w), static_cast<int>(h),
                  static_cast<qsizetype>(stride), qtFormat)
        .copy();
}

}  // namespace

// open() calls weak_from_this(), which works only once a shared_ptr owns the player, so opening
// cannot move into the constructor. The waker's link and the handle are set first because open()
// installs the wakeup callback and uses both.
std::shared_ptr<MpvPlayer> MpvPlayer::start(Setup setup, mpv_handle* core,
                                            std::shared_ptr<CoreReaper> reaper) {
    std::shared_ptr<MpvPlayer> player(new MpvPlayer(std::move(setup), std::move(reaper)));
    player->m_waker->player = player;
    player->m_handle = core;
    player->open();
    return player;
}

// The texture id is read before setup is moved from. That holds because m_textureId is declared
// before m_setup in the class, and members are initialised in the order of declaration.
MpvPlayer::MpvPlayer(Setup setup, std::shared_ptr<CoreReaper> reaper)
    : m_textureId(setup.textureId),
      m_setup(std::move(setup)),
      m_reaper(std::move(reaper)),
      m_waker(std::make_unique<Waker>()) {
    m_options = m_setup.options;
}

MpvPlayer::~MpvPlayer() {
    if (!m_handle) return;
    // Only for a player the engine never shut down.
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    // mpv wants its render context freed before the core is destroyed. stop() waits for the render
    // thread, which frees the context as it ends.
    if (m_renderer) m_renderer->stop();
    m_renderer.reset();
    mpv_terminate_destroy(m_handle);
}

void MpvPlayer::open() {
    for (const auto& p : kObserved) mpv_observe_property(m_handle, p.id, p.name, p.format);
    mpv_set_wakeup_callback(m_handle, &MpvPlayer::wakeup, m_waker.get());

    // Options without an mpv counterpart are not written; they stay in m_options, where option()
    // finds them.
    for (const auto& [key, value] : m_setup.options)
        if (const auto write = propertyForOption(key, value)) writeProperty(*write);
    // mpv copies the node during the call, so the list may go out of scope right after it. The
    // same holds for the locals in writeProperty().
    if (!m_setup.headerFields.empty()) {
        StringListNode fields(m_setup.headerFields);
        mpv_set_property_async(m_handle, 0, "http-header-fields", MPV_FORMAT_NODE, fields.node());
    }
    if (!m_setup.streamOptions.empty()) {
        StringListNode streamOptions(m_setup.streamOptions);
        mpv_set_property_async(m_handle, 0, "stream-lavf-o", MPV_FORMAT_NODE, streamOptions.node());
    }
    // Last: the core takes requests in the order they were made, so the file opens with
    // the options and headers above. mpv's video output needs the renderer from the
    // moment the file opens, hence the load waits for it.
    m_renderer = RenderWorker::start(m_handle, m_textureId, m_setup.gl, {"loadfile", m_setup.target},
                                     [weak = weak_from_this()](bool made) {
                                         if (const auto self = weak.lock()) self->onRendererReady(made);
                                     });
    toolkit::TextureRegistry::instance().setShownSizeListener(m_textureId,
                                                              [weak = weak_from_this()](QSize shown) {
                                                                  if (const auto self = weak.lock()) {
                                                                      self->m_shownSize = shown;
                                                                      self->fitFrames();
                                                                  }
                                                              });
}

// Runs on the UI thread, posted by the render worker once it has tried to make a renderer. Only
// then is it known whether OpenGL worked or the worker fell back to software, so the GL source is
// registered here and not in open(). Software frames need no source, since the worker publishes
// them as images.
void MpvPlayer::onRendererReady(bool made) {
    if (m_disposed) return;
    if (!made) {
        emit(Json{{"event", "onError"}, {"extra", MPV_ERROR_VO_INIT_FAILED}});
        emitError("engineFailed", "no renderer could be made for the video");
        return;
    }
    if (glTarget())
        toolkit::TextureRegistry::instance().setGlSource(m_textureId,
                                                         std::make_shared<MpvGlSource>(weak_from_this()));
}

// Called on mpv's threads, possibly many times in a row. The flag folds these calls into one post.
// It is cleared before the drain, not after: an event that arrives while the drain is finishing
// then posts a new one, where a later clear could leave it lying in the queue unnoticed.
void MpvPlayer::wakeup(void* self) {
    auto* waker = static_cast<Waker*>(self);
    if (waker->eventsPending.exchange(true)) return;
    toolkit::post([player = waker->player] {
        if (const auto p = player.lock()) {
            p->m_waker->eventsPending = false;
            p->drainEvents();
        }
    });
}

void MpvPlayer::drainEvents() {
    // Checked again for each event, because a handler may reach app code that shuts the player
    // down, which leaves m_handle null.
    while (m_handle && !m_disposed) {
        // A timeout of 0 returns at once with MPV_EVENT_NONE when the queue is empty, so the UI
        // thread never waits here. The event's data stays valid only until the next call.
        const auto* event = mpv_wait_event(m_handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE) return;
        handleEvent(*event);
    }
}

void MpvPlayer::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
        case MPV_EVENT_PROPERTY_CHANGE:
            onPropertyChange(event.reply_userdata, *static_cast<mpv_event_property*>(event.data));
            break;
        case MPV_EVENT_FILE_LOADED:
            onFileLoaded();
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            onPlaybackRestart();
            break;
        case MPV_EVENT_END_FILE:
            onEndFile(*static_cast<mpv_event_end_file*>(event.data));
            break;
        case MPV_EVENT_GET_PROPERTY_REPLY:
            if (event.reply_userdata > kStartRead && event.reply_userdata < kFirstReply) {
                auto property = *static_cast<mpv_event_property*>(event.data);
                // A property the file lacks (no video, say) comes back failed, its data missing.
                if (event.error < 0 || !property.data) property = {property.name, MPV_FORMAT_NONE, nullptr};
                onStartRead(event.reply_userdata - kStartRead, property);
            }
            break;
        case MPV_EVENT_COMMAND_REPLY:
            // The result belongs to the event and is gone after the next mpv_wait_event, so a
            // callback has to copy what it wants to keep.
            onReply(event.reply_userdata, event.error, &static_cast<mpv_event_command*>(event.data)->result);
            break;
        case MPV_EVENT_SET_PROPERTY_REPLY:
            if (event.error < 0)
                qCDebug(lcMpvPlayer) << "property write failed:" << mpv_error_string(event.error);
            break;
        default:
            break;
    }
}

void MpvPlayer::onPropertyChange(std::uint64_t id, const mpv_event_property& p) {
    switch (id) {
        case kTimePos: {
            // While a seek runs, m_positionMs holds the target set by seekTo(); a late report from
            // before the jump must not overwrite it.
            if (p.format != MPV_FORMAT_DOUBLE || m_seeking) return;
            const auto now = msOf(*static_cast<double*>(p.data));
            // From 5000 to 5040 adds 40 to the played time, from 5000 to 65000 adds nothing. The
            // position moves in both cases, so the next step is measured from the new place.
            const auto step = now - m_positionMs;
            // Only steps of ordinary playback count as played time, never a jump.
            if (m_loaded && !m_paused && step > 0 && step <= 1000) m_playedMs += step;
            m_positionMs = now;
            return;
        }
        case kPause: {
            const bool paused = flagOf(p);
            if (paused == m_paused) return;
            // State is recorded even before the player is loaded, but only announced afterwards.
            // The other flags below follow the same pattern.
            m_paused = paused;
            if (m_loaded) emit(Json{{"event", paused ? "onPause" : "onStart"}});
            return;
        }
        case kEofReached: {
            const bool atEnd = flagOf(p);
            if (atEnd == m_atEnd) return;
            m_atEnd = atEnd;
            if (atEnd && m_loaded) {
                // The last reported time can fall short of the end, say 59960 of 60000; the
                // position is raised to the duration so that a completed player reads as being at
                // its end.
                m_positionMs = std::max(m_positionMs, m_durationMs);
                emit(Json{{"event", "completed"}});
            }
            return;
        }
        case kSubText: {
            // A property without text counts as empty, so a subtitle that disappears is sent as an
            // empty text and the app can clear it.
            std::string text = p.format == MPV_FORMAT_STRING ? *static_cast<char**>(p.data) : "";
            if (text == m_subtitleText) return;
            m_subtitleText = std::move(text);
            if (m_loaded) emit(Json{{"event", "subtitlesRender"}, {"text", m_subtitleText}});
            return;
        }
        case kPausedForCache: {
            const bool waiting = flagOf(p);
            if (waiting == m_waitingForCache) return;
            m_waitingForCache = waiting;
            if (m_loaded) emit(Json{{"event", waiting ? "bufferingStart" : "bufferingEnd"}});
            return;
        }
        case kVideoWidth:
            if (p.format == MPV_FORMAT_INT64)
                setPictureSize(static_cast<int>(*static_cast<std::int64_t*>(p.data)), m_height);
            return;
        case kVideoHeight:
            if (p.format == MPV_FORMAT_INT64)
                setPictureSize(m_width, static_cast<int>(*static_cast<std::int64_t*>(p.data)));
            return;
        case kDuration:
            if (p.format == MPV_FORMAT_DOUBLE) m_durationMs = msOf(*static_cast<double*>(p.data));
            return;
        case kTrackList:
            m_trackList =
                p.format == MPV_FORMAT_NODE ? jsonOfNode(*static_cast<mpv_node*>(p.data)) : Json::array();
            return;
        case kAudioId:
            // With no audio track selected the property is not a number, and -1 stands for that.
            m_audioTrack = p.format == MPV_FORMAT_INT64 ? *static_cast<std::int64_t*>(p.data) : -1;
            return;
        case kGamma:
            m_gamma = p.format == MPV_FORMAT_STRING ? *static_cast<char**>(p.data) : "";
            return;
        default:
            return;
    }
}

void MpvPlayer::onFileLoaded() {
    m_fileLoaded = true;
}

// mpv sends this event when playback first starts and again after each seek. The first one begins
// the start reads, further ones are ignored while reads are outstanding, and once the player is
// loaded they go straight to restarted().
void MpvPlayer::onPlaybackRestart() {
    if (!m_fileLoaded) return;
    if (m_loaded) return restarted();
    if (m_startReadsLeft > 0) return;
    // The observed values may come after this event, and the app asks for them right
    // after "initialized": read them first. Asynchronously, since the core answers a
    // synchronous read only between its own steps, and opening a file is a long one.
    for (const auto& p : kObserved) {
        if (std::find(std::begin(kReadAtStart), std::end(kReadAtStart), p.id) == std::end(kReadAtStart))
            continue;
        // Counted before the request and taken back if mpv refuses it, so the counter equals the
        // number of replies still to come.
        ++m_startReadsLeft;
        if (mpv_get_property_async(m_handle, kStartRead + p.id, p.name, p.format) < 0) {
            --m_startReadsLeft;
            qCDebug(lcMpvPlayer) << "cannot read" << p.name;
        }
    }
    // If no read could be queued, no reply will arrive to trigger the announcement, so it is made
    // here.
    if (m_startReadsLeft == 0) announceLoaded();
}

void MpvPlayer::onStartRead(std::uint64_t id, const mpv_event_property& property) {
    onPropertyChange(id, property);
    // Failed reads count down too: handleEvent() passes them on without data. A file without video
    // therefore still gets from 6 to 0 and is announced.
    if (m_startReadsLeft > 0 && --m_startReadsLeft == 0) announceLoaded();
}

// The app sees "initialized" first, then the HDR status, then the first frame. m_loaded is set
// before anything is emitted, so a seek made in answer to "initialized" already reports its
// buffering.
void MpvPlayer::announceLoaded() {
    m_loaded = true;
    emit(Json{{"event", "initialized"},
              {"duration", m_durationMs},
              {"width", m_width},
              {"height", m_height},
              {"needFristFrameCallback", false}});
    emit(Json{{"event", "onHDRStatus"}, {"status", option(kIsHdrKey) == "1" ? 1 : 0}});
    restarted();
}

void MpvPlayer::restarted() {
    // Ends the buffering that seekTo() announced; from here on time-pos reports move the position
    // again.
    if (m_seeking) {
        m_seeking = false;
        emit(Json{{"event", "bufferingEnd"}});
    }
    if (!m_firstFrameSent) {
        m_firstFrameSent = true;
        emit(Json{{"event", "firstFrame"}, {"width", m_width}, {"height", m_height}});
    }
}

void MpvPlayer::onEndFile(const mpv_event_end_file& end) {
    int error = 0;
    // Other reasons, such as a stop, leave the error at 0 and are not reported. Reaching the end
    // of a file that did load is no error either; "completed" comes from the eof-reached property.
    if (end.reason == MPV_END_FILE_REASON_ERROR)
        error = end.error;
    else if (end.reason == MPV_END_FILE_REASON_EOF && !m_fileLoaded)
        // Nothing in it could be played: mpv gives up without an error of its own.
        error = MPV_ERROR_UNKNOWN_FORMAT;
    if (error == 0) return;
    // The statistics read the code from the event; the player's value turns
    // erroneous on the stream's error.
    emit(Json{{"event", "onError"}, {"extra", error}});
    emitError("playbackFailed", mpv_error_string(error));
}

void MpvPlayer::onReply(std::uint64_t id, int error, const mpv_node* result) {
    const auto it = m_replies.find(id);
    if (it == m_replies.end()) {
        if (error < 0) qCDebug(lcMpvPlayer) << "command failed:" << mpv_error_string(error);
        return;
    }
    // The callback is taken out of the map before it runs, because it may issue a new command or
    // shut the player down, and both change m_replies. Called in place, it could be destroyed
    // while running.
    auto done = std::move(it->second);
    m_replies.erase(it);
    done(error, result);
}

GlTarget* MpvPlayer::glTarget() const {
    return m_renderer ? m_renderer->glTarget() : nullptr;
}

void MpvPlayer::fitFrames() {
    if (!m_renderer) return;
    const QSize picture(m_width, m_height);
    // An empty view size is passed on as it is, and the worker then picks a size of its own.
    // Otherwise the picture is fitted with its proportions kept: 1920x1080 in a 1280x1280 view
    // gives 1280x720, and so does 640x360, since fitting also enlarges.
    if (m_shownSize.isEmpty() || picture.isEmpty()) return m_renderer->setViewSize(m_shownSize);
    m_renderer->setViewSize(picture.scaled(m_shownSize, Qt::KeepAspectRatio));
}

void MpvPlayer::setPictureSize(int width, int height) {
    m_width = width;
    m_height = height;
    fitFrames();
    if (m_renderer) m_renderer->setPictureSize(width, height);
}

void MpvPlayer::setVideoSink(toolkit::EventSink sink) {
    m_videoSink = std::move(sink);
    m_listened = true;
    // The backlog is moved out before it is replayed, so an event sent from within a delivery does
    // not change the vector being walked.
    for (const auto& delivery : std::exchange(m_backlog, {})) delivery(m_videoSink);
}

void MpvPlayer::send(std::function<void(const toolkit::EventSink&)> delivery) {
    if (m_listened)
        delivery(m_videoSink);
    else
        m_backlog.push_back(std::move(delivery));
}

void MpvPlayer::emit(Json event) {
    // The event is kept by value in the closure, since it may wait in the backlog long after this
    // call returns.
    send([event = std::move(event)](const toolkit::EventSink& sink) { sink.success(event); });
}

void MpvPlayer::emitError(std::string code, std::string message) {
    send([code = std::move(code), message = std::move(message)](const toolkit::EventSink& sink) {
        sink.error(code, message);
    });
}

// The type held by the variant decides the mpv format; a bool goes through an int because that is
// what MPV_FORMAT_FLAG points to. Id 0 means nobody waits for the result: a write that fails later
// only shows up in the log.
void MpvPlayer::writeProperty(const PropertyWrite& write) {
    if (!m_handle || m_disposed) return;
    std::visit(
        [&](const auto& value) {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, bool>) {
                int flag = value ? 1 : 0;
                mpv_set_property_async(m_handle, 0, write.name.c_str(), MPV_FORMAT_FLAG, &flag);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                auto number = value;
                mpv_set_property_async(m_handle, 0, write.name.c_str(), MPV_FORMAT_INT64, &number);
            } else if constexpr (std::is_same_v<V, double>) {
                auto number = value;
                mpv_set_property_async(m_handle, 0, write.name.c_str(), MPV_FORMAT_DOUBLE, &number);
            } else {
                const char* text = value.c_str();
                mpv_set_property_async(m_handle, 0, write.name.c_str(), MPV_FORMAT_STRING, &text);
            }
        },
        write.value);
}

// With a callback, the command gets an id of its own, the first being 1001, under which onReply()
// finds it. Without one it is sent with id 0 and a failure is only logged. The callback can run
// before this method returns, when the player is shut down or mpv refuses the command.
void MpvPlayer::command(std::vector<std::string> words, std::function<void(int, const mpv_node*)> done) {
    if (!m_handle || m_disposed) {
        if (done) done(MPV_ERROR_UNINITIALIZED, nullptr);
        return;
    }
    std::uint64_t id = 0;
    if (done) {
        id = kFirstReply + m_nextReply++;
        m_replies[id] = std::move(done);
    }
    StringListNode args(std::move(words));
    // A refused command produces no reply event, so its callback is taken back out and told of the
    // failure here.
    if (const int rc = mpv_command_node_async(m_handle, id, args.node()); rc < 0 && id != 0) {
        auto failed = std::move(m_replies[id]);
        m_replies.erase(id);
        failed(rc, nullptr);
    }
}

void MpvPlayer::play() {
    // Kept open at the end, a play starts over, as it does in the app's other players.
    if (m_atEnd) command({"seek", "0", "absolute"});
    writeProperty({"pause", false});
}

void MpvPlayer::pause() {
    writeProperty({"pause", true});
}

// The target becomes the reported position at once, without waiting for mpv. With a duration of
// 60000, a seek to 75000 is cut to 60000 and sent as "60.000"; 12345 is sent as "12.345".
void MpvPlayer::seekTo(std::int64_t ms) {
    // A stream of unknown length has no end to keep the seek before.
    auto target = std::max<std::int64_t>(ms, 0);
    if (m_durationMs > 0) target = std::min(target, m_durationMs);
    m_positionMs = target;
    // A seek made during another one sends no second "bufferingStart", as restarted() sends one
    // "bufferingEnd" for both. Before loading, m_seeking stays false, so no end is sent without a
    // start.
    if (m_loaded && !m_seeking) emit(Json{{"event", "bufferingStart"}});
    m_seeking = m_loaded;
    command(
        {"seek", QString::number(static_cast<double>(target) / 1000.0, 'f', 3).toStdString(), "absolute"});
}

void MpvPlayer::setVolume(double volume) {
    // The app's range of 0 to 1 becomes mpv's percentage: 0.35 is written as 35, and 1.7 is first
    // cut to 1 and written as 100.
    writeProperty({"volume", std::clamp(volume, 0.0, 1.0) * 100.0});
}

void MpvPlayer::setMute(bool mute) {
    writeProperty({"mute", mute});
}

void MpvPlayer::setLooping(bool looping) {
    writeProperty({"loop-file", std::string(looping ? "inf" : "no")});
}

void MpvPlayer::setSpeed(double speed) {
    writeProperty({"speed", std::clamp(speed, 0.01, 100.0)});
}

// The value is stored first, whether or not mpv has a property for it, so option() can return it
// later.
void MpvPlayer::setOption(const std::string& key, const std::string& value) {
    m_options[key] = value;
    if (key == kAddSubtitleKey)
        addSubtitle(value);
    else if (const auto write = propertyForOption(key, value))
        writeProperty(*write);
}

// The audio track and the HDR flag come from what mpv reported and take precedence over a stored
// value of the same key. HDR means a transfer curve of PQ or HLG. An unknown key gives an empty
// string.
std::string MpvPlayer::option(const std::string& key) const {
    if (key == kCurrentAudioKey) return std::to_string(m_audioTrack);
    if (key == kIsHdrKey) return m_gamma == "pq" || m_gamma == "hlg" ? "1" : "0";
    const auto it = m_options.find(key);
    return it == m_options.end() ? std::string() : it->second;
}

std::string MpvPlayer::metaData() const {
    return metaDataOf(m_trackList).dump();
}

void MpvPlayer::addSubtitle(const std::string& optionValue) {
    const auto request = parseSubtitleRequest(optionValue);
    // This closure holds a plain this and is copied into the command's callback. It may be called
    // there only after the weak pointer has been locked, which keeps the player alive for the
    // call.
    const auto answer = [this](bool success, const std::string& id, std::int64_t index) {
        emit(Json{{"event", "subtitlesAdded"},
                  {"success", success},
                  {"values", {{"subtitle_id", id}, {"subtitle_index", std::to_string(index)}}}});
    };
    if (!request) {
        // Even a request that cannot be used is answered, with its id where the JSON yields one,
        // so that the app can match the failure to what it asked for.
        const auto json = toolkit::tryParseJson(optionValue);
        answer(false, json && json->is_object() ? json->value("subtitle_id", "") : "", -1);
        return;
    }
    const auto title = request->context.empty() ? request->id : request->context;
    command({"sub-add", request->source, "auto", title},
            [weak = weak_from_this(), answer, request = *request](int error, const mpv_node*) {
                const auto self = weak.lock();
                if (!self) return;
                if (error < 0) return answer(false, request.id, -1);
                // mpv does not answer with the new track: find it in the track list, which
                // is also newer than the observed one (the app lists the tracks next).
                auto trackList = self->readNode("track-list");
                const auto added = addedSubtitleId(trackList, request.source);
                // readNode() gives null when the read fails; the observed list is then kept. The
                // search above has to come first, because this line moves the list away.
                if (trackList.is_array()) self->m_trackList = std::move(trackList);
                answer(added.has_value(), request.id, added.value_or(-1));
            });
}

// A synchronous read, which waits for the core to answer. The node's contents are allocated by mpv
// and have to be freed once they are converted.
Json MpvPlayer::readNode(const char* name) const {
    if (!m_handle || m_disposed) return nullptr;
    mpv_node node{};
    if (mpv_get_property(m_handle, name, MPV_FORMAT_NODE, &node) < 0) return nullptr;
    auto out = jsonOfNode(node);
    mpv_free_node_contents(&node);
    return out;
}

std::string MpvPlayer::propertyText(const char* name) const {
    if (!m_handle || m_disposed) return {};
    char* text = mpv_get_property_string(m_handle, name);
    if (!text) return {};
    std::string out = text;
    mpv_free(text);
    return out;
}

// The callback holds a copy of the completer that completes the same future. A failed command, a
// shut-down player or an unusable reply gives a null image. The "video" argument asks mpv for the
// picture without subtitles or on-screen display.
toolkit::Task<QImage> MpvPlayer::captureFrame() {
    toolkit::Completer<QImage> done;
    command({"screenshot-raw", "video"}, [done](int error, const mpv_node* result) mutable {
        done.complete(error < 0 || !result ? QImage() : imageOfScreenshot(*result));
    });
    return done.future();
}

void MpvPlayer::shutdown() {
    if (m_disposed) return;
    // Set before anything else, so that app code reached from the sinks below can neither start a
    // second shutdown nor send mpv another request.
    m_disposed = true;
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    // Waiting captures end with the player.
    m_replies.clear();
    m_extendSink.success(Json{{"event", "onStat"}, {"play_time", m_playedMs}, {"duration", m_durationMs}});
    m_extendSink.success(Json{{"event", "onDestroy"}});
    endCore();
}

void MpvPlayer::endCore() {
    if (!m_handle) return;
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    // Core and renderer are handed over together because the renderer still uses the core. The
    // exchange leaves m_handle null, which makes the destructor return early instead of destroying
    // the core a second time.
    m_reaper->destroyLater(std::exchange(m_handle, nullptr), std::move(m_renderer));
}

}  // namespace plugins::mpv
