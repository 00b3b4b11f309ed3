#include "pelk_video_paly/bridge/bridge4app.h"

#include "toolkit/core/singletons.h"

namespace pelk {

Bridge4app& Bridge4app::instance() {
    return toolkit::Singleton<Bridge4app>::instance();
}

void Bridge4app::send(const std::string& event, Json data) {
    toolkit::detach(bridge().invoke(event, std::move(data)));
}

void Bridge4app::factSetup() {
    send("fact.setup", Json::object());
}

void Bridge4app::event(const std::string& arg1, Json data) {
    send("fact.event", Json{{"arg1", arg1}, {"data", std::move(data)}});
}

void Bridge4app::click(const std::string& arg1, Json data) {
    send("fact.click", Json{{"arg1", arg1}, {"data", std::move(data)}});
}

void Bridge4app::exposure(const std::string& arg1, Json data) {
    send("fact.exposure", Json{{"arg1", arg1}, {"data", std::move(data)}});
}

void Bridge4app::pageview(const std::string& pageName, Json data) {
    send("fact.pageview", Json{{"pageName", pageName}, {"data", std::move(data)}});
}

void Bridge4app::others(const std::string& eventId, const std::string& arg1, Json data) {
    send("fact.others", Json{{"eventId", eventId}, {"arg1", arg1}, {"data", std::move(data)}});
}

void Bridge4app::baseParams(Json params) {
    send("fact.baseParams", Json{{"data", std::move(params)}});
}

void Bridge4app::addCrashExtraParameter(const std::string& key, const std::string& value) {
    send("crash.addExtraParameter", Json{{"key", key}, {"value", value}});
}

void Bridge4app::ulog(const std::string& text) {
    send("sys.ulog", Json{{"data", text}, {"level", "info"}});
}

}  // namespace pelk
