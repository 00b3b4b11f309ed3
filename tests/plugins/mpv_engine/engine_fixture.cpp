/*
 * Builds the two engine harnesses and the fixture that drives either of them over the method
 * channel. A request goes out through call(), and the harness decides how its answer is awaited:
 * the simulated engine against a fake clock, mpv against real events. create() makes a player and
 * subscribes to its two event channels, whose messages collect in events and extendEvents.
 * waitForEvent() and kinds() read that first list, so a player has to be created before either is
 * of use.
 */
#include "tests/plugins/mpv_engine/engine_fixture.h"

#include <QUrl>
#include <stdexcept>

#include "plugins/mpv_engine/mpv_engine.h"
#include "plugins/sim_engine/sim_engine.h"
#include "tests/plugins/mpv_engine/test_media.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/channels/event_channel.h"

namespace enginetest {

using toolkit::Json;

namespace {

class SimHarness : public EngineHarness {
public:
    SimHarness() {
        m_engine.setMedia({.durationMs = testmedia::kClipMs,
                           .width = testmedia::kClipWidth,
                           .height = testmedia::kClipHeight});
    }
    void runUntil(const std::function<bool()>& done) override {
        // A minute of media time at most, in steps finer than any check needs.
        for (int step = 0; step < 6000; ++step) {
            // Posted work runs before the check, so done() sees what the last 10 ms step set off.
            // 6000 steps of 10 ms make the 60 s limit.
            toolkit::drainPosted();
            if (done()) return;
            testenv::clock().advance(10);
        }
        throw std::runtime_error("the simulated engine never got there");
    }
    Json result(toolkit::Task<Json> call) override { return testenv::waitFor(std::move(call)); }
    std::int64_t enginePositionMs(std::int64_t textureId) const override {
        return m_engine.positionMs(textureId);
    }

private:
    plugins::SimEngine m_engine;
};

class MpvHarness : public EngineHarness {
public:
    MpvHarness() { qputenv(plugins::MpvEngine::kHeadlessVariable, "1"); }
    void runUntil(const std::function<bool()>& done) override {
        testenv::detail::settleOnRealEvents(done, kGuardMs);
    }
    Json result(toolkit::Task<Json> call) override { return testenv::waitForIo(std::move(call), kGuardMs); }
    std::int64_t enginePositionMs(std::int64_t textureId) const override {
        const auto text = QString::fromStdString(m_engine.propertyText(textureId, "time-pos"));
        // mpv gives time-pos in seconds, so "1.5" becomes 1500. Text that is no number converts to
        // 0.
        return static_cast<std::int64_t>(text.toDouble() * 1000.0);
    }
    const plugins::MpvEngine* mpv() const override { return &m_engine; }

private:
    // A guard against hangs, generous for the sanitizer build; waits end on events.
    static constexpr int kGuardMs = 30000;
    plugins::MpvEngine m_engine;
};

}  // namespace

std::unique_ptr<EngineHarness> simHarness() {
    return std::make_unique<SimHarness>();
}

std::unique_ptr<EngineHarness> mpvHarness() {
    return std::make_unique<MpvHarness>();
}

EngineFixture::EngineFixture(std::unique_ptr<EngineHarness> harness) : m_harness(std::move(harness)) {}

EngineFixture::~EngineFixture() {
    // The listeners capture this, so they go before the engine does and nothing it sends while
    // ending reaches the event lists.
    m_subscriptions.clear();
    m_harness.reset();
    // What mpv's threads posted before their cores were let go runs, and finds nothing.
    toolkit::drainPosted();
}

Json EngineFixture::call(const std::string& method, Json args) {
    return m_harness->result(m_channel.invokeMethod(method, std::move(args)));
}

std::int64_t EngineFixture::create(const QString& path, Json extra) {
    Json args{{"uri", QUrl::fromLocalFile(path).toString().toStdString()},
              {"headers", nullptr},
              {"mute", false},
              {"isSystemPlayer", false},
              {"multiPlayer", false},
              {"option", Json{{"rw.instance.cache_key", "k"}}}};
    // Whole values are replaced, not merged: an extra "uri" takes the place of the file path, and
    // "headers" that of the null above.
    for (const auto& [k, v] : extra.items()) args[k] = v;
    const auto id = call("create", std::move(args)).at("textureId").get<std::int64_t>();
    // Both lists start over with each player, and dropping the old subscriptions stops an earlier
    // player from adding to them. An index into events taken before this call means nothing
    // afterwards.
    events.clear();
    extendEvents.clear();
    m_subscriptions.clear();
    m_subscriptions.push_back(toolkit::EventChannel("flutter.io/videoPlayer/videoEvents" + std::to_string(id))
                                  .listen([this](const Json& e) { events.push_back(e); }));
    m_subscriptions.push_back(
        toolkit::EventChannel("flutter.io/videoPlayer/extendEvents" + std::to_string(id))
            .listen([this](const Json& e) { extendEvents.push_back(e); }));
    return id;
}

Json EngineFixture::waitForEvent(const std::string& kind, std::size_t from) {
    Json found;
    m_harness->runUntil([&] {
        // Scans again from the same index on each check, so an event that came before the wait
        // began is found too.
        for (std::size_t i = from; i < events.size(); ++i)
            if (events[i].value("event", "") == kind) {
                found = events[i];
                return true;
            }
        return false;
    });
    return found;
}

std::vector<std::string> EngineFixture::kinds() const {
    std::vector<std::string> out;
    // An event without a kind still takes a place, so entry i here belongs to events[i].
    for (const auto& e : events) out.push_back(e.value("event", "?"));
    return out;
}

}  // namespace enginetest
