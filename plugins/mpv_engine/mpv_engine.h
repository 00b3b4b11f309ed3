#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "plugins/mpv_engine/core_maker.h"
#include "plugins/mpv_engine/core_reaper.h"
#include "plugins/mpv_engine/mpv_player.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/json/json.h"

namespace plugins {

// The playback engine on libmpv, behind the engine's method channel and the two
// event channels of each player. One mpv core per created player; its frames go to
// the player's texture. Constructing it registers it on the channels; destroying it
// ends every core it still has.
class MpvEngine {
public:
    // Set to "1" (the tests do), cores run without a sound device or hardware decoding.
    static constexpr const char* kHeadlessVariable = "PELK_MPV_HEADLESS";

    MpvEngine();
    ~MpvEngine();
    MpvEngine(const MpvEngine&) = delete;
    MpvEngine& operator=(const MpvEngine&) = delete;

    // Read back.
    std::int64_t positionMs(std::int64_t textureId) const;
    // An mpv property of a live player as text; empty when there is none.
    std::string propertyText(std::int64_t textureId, const char* name) const;
    std::optional<std::int64_t> lastTextureId() const;
    const std::map<std::string, std::string>& globalOptions() const { return m_globalOptions; }

private:
    [[nodiscard]] toolkit::Task<toolkit::Json> handle(toolkit::MethodCall call);
    toolkit::Json answer(const toolkit::MethodCall& call);
    [[nodiscard]] toolkit::Task<toolkit::Json> captureFrame(toolkit::Json args);
    [[nodiscard]] toolkit::Task<toolkit::Json> create(toolkit::Json args);
    std::shared_ptr<mpv::MpvPlayer> require(const toolkit::Json& args, bool evenDisposed = false) const;
    void dispose(mpv::MpvPlayer& player);
    void release(std::int64_t textureId);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Shared with the players: a core held by a GL view may end after the engine.
    std::shared_ptr<mpv::CoreReaper> m_reaper = std::make_shared<mpv::CoreReaper>();
    std::unique_ptr<mpv::CoreMaker> m_maker = std::make_unique<mpv::CoreMaker>();
    toolkit::MethodChannel m_channel;
    std::map<std::int64_t, std::shared_ptr<mpv::MpvPlayer>> m_players;
    std::map<std::string, std::string> m_globalOptions;
};

}  // namespace plugins
