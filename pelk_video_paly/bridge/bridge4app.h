#pragma once

#include <string>

#include "pelk_video_paly/bridge/bridge.h"

namespace pelk {

// The window's catalogue of requests to the desktop shell. The statistics, logging
// and parameter calls do not wait for the shell's reply.
class Bridge4app {
public:
    static Bridge4app& instance();

    void factSetup();
    void event(const std::string& arg1, Json data = nullptr);
    void click(const std::string& arg1, Json data);
    void exposure(const std::string& arg1, Json data);
    void pageview(const std::string& pageName, Json data);
    void others(const std::string& eventId, const std::string& arg1, Json data);
    void baseParams(Json params);
    void addCrashExtraParameter(const std::string& key, const std::string& value);
    void ulog(const std::string& text);

private:
    // A failed reply to a call nobody waits for goes to the uncaught-error handler.
    static void send(const std::string& event, Json data);
};

inline Bridge4app& bridge4app() {
    return Bridge4app::instance();
}

}  // namespace pelk
