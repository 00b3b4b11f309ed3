#pragma once

#include <optional>
#include <string>

namespace pelk {

// The addresses one environment talks to.
struct Env {
    std::string cloudHost;   // cloud API base address
    std::string noteHost;    // AI and note services base address
    std::string pelkUrl;     // web app base address, ending in "/"; sent as the referer
    std::string noteWebUrl;  // the note web page
    bool operator==(const Env&) const = default;
};

// The environment table, chosen once at start-up by the `env` launch argument.
// Production and pre-release are fixed; the test environment ("dev", "daily") takes
// its addresses from the process environment, so that tests and the demo point it at
// a stand-in server: PELK_DAILY_CLOUD_HOST, PELK_DAILY_NOTE_HOST, PELK_DAILY_WEB_HOST
// and PELK_DAILY_NOTE_WEB_HOST (origins; the web app's "/" and the note page's path
// are added here).
class Config {
public:
    static void setEnv(const std::optional<std::string>& name);
    static const Env& env();

    static const std::string& cloudHost() { return env().cloudHost; }
    static const std::string& noteApiHost() { return env().noteHost; }
    static const std::string& pelkUrl() { return env().pelkUrl; }
    static const std::string& noteWebUrl() { return env().noteWebUrl; }

    static inline const std::string kNotePagePath = "/blm/aivideo-note-830/pc";

    // The production table entries, for tests that check the fixed shapes.
    static Env production();
    static Env preRelease();
    static Env daily();
};

}  // namespace pelk
