#pragma once

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <QImage>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugins/mpv_engine/mpv_options.h"
#include "toolkit/async/task.h"
#include "toolkit/channels/event_sink.h"
#include "toolkit/json/json.h"

namespace plugins::mpv {

class CoreReaper;
class GlTarget;
class RenderWorker;

// One mpv core behind one texture. Everything runs on the UI thread: mpv's callbacks
// only raise a flag and post one drain of mpv's events (or one render) to it.
class MpvPlayer : public std::enable_shared_from_this<MpvPlayer> {
public:
    struct Setup {
        std::int64_t textureId = 0;
        // A local file path or an http(s) address.
        std::string target;
        std::vector<std::string> headerFields;
        // FFmpeg's options for a network stream (see networkStreamOptions).
        std::vector<std::pair<std::string, std::string>> streamOptions;
        std::map<std::string, std::string> options;
        // Render with OpenGL in a context of the player's own when the process can share
        // it with views; software frames otherwise.
        bool gl = false;
    };

    // Takes over an initialised core (see CoreMaker) and has it load the target paused.
    static std::shared_ptr<MpvPlayer> start(Setup setup, mpv_handle* core,
                                            std::shared_ptr<CoreReaper> reaper);
    ~MpvPlayer();
    MpvPlayer(const MpvPlayer&) = delete;
    MpvPlayer& operator=(const MpvPlayer&) = delete;

    std::int64_t textureId() const { return m_textureId; }
    // Events sent before the app listens wait for it.
    void setVideoSink(toolkit::EventSink sink);
    void setExtendSink(toolkit::EventSink sink) { m_extendSink = std::move(sink); }

    void play();
    void pause();
    void seekTo(std::int64_t ms);
    void setVolume(double volume);
    void setMute(bool mute);
    void setLooping(bool looping);
    void setSpeed(double speed);
    void setOption(const std::string& key, const std::string& value);
    std::string option(const std::string& key) const;
    std::string metaData() const;
    std::int64_t positionMs() const { return m_positionMs; }
    bool isPaused() const { return m_paused; }
    // The current video frame as an image, or a null image when there is none.
    [[nodiscard]] toolkit::Task<QImage> captureFrame();

    // Reports the statistics and the destroy notice on the extension channel, then
    // hands the core to the reaper. Nothing reaches mpv afterwards.
    void shutdown();
    bool isShutDown() const { return m_disposed; }

    // Where the core's frames are when it renders with OpenGL; none in software or
    // once shut down.
    GlTarget* glTarget() const;
    QSize pictureSize() const { return {m_width, m_height}; }

    // An mpv property as text, for checks from outside; empty when it has none.
    std::string propertyText(const char* name) const;

private:
    MpvPlayer(Setup setup, std::shared_ptr<CoreReaper> reaper);
    void open();
    void endCore();
    void onRendererReady(bool made);
    void setPictureSize(int width, int height);
    // Frames are drawn as large as the picture fits in the largest view, no larger.
    void fitFrames();
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void onPropertyChange(std::uint64_t id, const mpv_event_property& property);
    void onFileLoaded();
    void onPlaybackRestart();
    void onStartRead(std::uint64_t id, const mpv_event_property& property);
    void announceLoaded();
    // After a seek or the first frame.
    void restarted();
    void onEndFile(const mpv_event_end_file& end);
    void onReply(std::uint64_t id, int error, const mpv_node* result);
    void emit(toolkit::Json event);
    // An error on the event stream: the kit turns its player erroneous.
    void emitError(std::string code, std::string message);
    void send(std::function<void(const toolkit::EventSink&)> delivery);
    void writeProperty(const PropertyWrite& write);
    void command(std::vector<std::string> words, std::function<void(int, const mpv_node*)> done = {});
    void addSubtitle(const std::string& optionValue);
    toolkit::Json readNode(const char* name) const;

    static void wakeup(void* self);

    std::int64_t m_textureId;
    Setup m_setup;
    std::shared_ptr<CoreReaper> m_reaper;
    mpv_handle* m_handle = nullptr;
    // mpv has one renderer per core, made before the file loads and kept to the end.
    std::unique_ptr<RenderWorker> m_renderer;
    bool m_disposed = false;
    // The context mpv's threads call back with: a weak link, so a post that arrives
    // after the player is gone does nothing.
    struct Waker {
        std::weak_ptr<MpvPlayer> player;
        std::atomic<bool> eventsPending{false};
    };
    std::unique_ptr<Waker> m_waker;

    toolkit::EventSink m_videoSink;
    bool m_listened = false;
    std::vector<std::function<void(const toolkit::EventSink&)>> m_backlog;
    toolkit::EventSink m_extendSink;

    std::map<std::string, std::string> m_options;
    std::map<std::uint64_t, std::function<void(int, const mpv_node*)>> m_replies;
    std::uint64_t m_nextReply = 1;

    // What mpv reported. The player is announced once its first frame is decoded (only
    // then are the picture's size and colour known); events go out only on changes
    // after that.
    bool m_fileLoaded = false;
    bool m_loaded = false;
    int m_startReadsLeft = 0;
    bool m_firstFrameSent = false;
    bool m_seeking = false;
    bool m_paused = true;
    bool m_atEnd = false;
    bool m_waitingForCache = false;
    std::int64_t m_positionMs = 0;
    std::int64_t m_durationMs = 0;
    std::int64_t m_playedMs = 0;
    int m_width = 0;
    int m_height = 0;
    // The largest size, in device pixels, a view shows the texture at.
    QSize m_shownSize;
    std::int64_t m_audioTrack = -1;
    std::string m_gamma;
    std::string m_subtitleText;
    toolkit::Json m_trackList = toolkit::Json::array();
};

}  // namespace plugins::mpv
