#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/async/subscription.h"
#include "toolkit/async/task.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/json/json.h"

namespace plugins {
class MpvEngine;
}

namespace enginetest {

// One engine under test, with the way its time passes: the simulated engine moves
// with the fake clock, mpv with the real world.
class EngineHarness {
public:
    virtual ~EngineHarness() = default;
    // Runs until `done` holds, or fails the test.
    virtual void runUntil(const std::function<bool()>& done) = 0;
    virtual toolkit::Json result(toolkit::Task<toolkit::Json> call) = 0;
    // Where the engine itself has playback, whatever the channel last answered.
    virtual std::int64_t enginePositionMs(std::int64_t textureId) const = 0;
    // The mpv engine, for checks of mpv's own state; none for the simulated one.
    virtual const plugins::MpvEngine* mpv() const { return nullptr; }
};

std::unique_ptr<EngineHarness> simHarness();
std::unique_ptr<EngineHarness> mpvHarness();

struct EngineKind {
    const char* name;
    std::unique_ptr<EngineHarness> (*make)();
};

// Drives an engine over its channels as the kit does, and keeps what it sends.
class EngineFixture {
public:
    explicit EngineFixture(std::unique_ptr<EngineHarness> harness);
    ~EngineFixture();

    EngineHarness& engine() { return *m_harness; }
    toolkit::Json call(const std::string& method, toolkit::Json args);
    std::int64_t create(const QString& path, toolkit::Json extra = toolkit::Json::object());
    // The first event of that kind at or after `from` in the player's events.
    toolkit::Json waitForEvent(const std::string& kind, std::size_t from = 0);
    std::vector<std::string> kinds() const;
    void runUntil(const std::function<bool()>& done) { m_harness->runUntil(done); }

    std::vector<toolkit::Json> events;
    std::vector<toolkit::Json> extendEvents;

private:
    std::unique_ptr<EngineHarness> m_harness;
    toolkit::MethodChannel m_channel{"flutter.io/vellVideoPlayer"};
    std::vector<toolkit::Subscription> m_subscriptions;
};

}  // namespace enginetest
