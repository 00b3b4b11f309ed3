/*
 * Wraps the shell bridge in one method per message, fixing the event names and the keys of their
 * data. Statistics, logs and player events go through send(), which waits for no answer. Queries
 * and main window actions go through Bridge::invoke() and return a task that fails when the shell
 * replies with an error. The window actions share the event sys.evokeMainWindow and are told apart
 * by the "name" in their data. The two params builders send nothing; they only turn player state
 * into Json.
 */
#include "pelk_video_paly/bridge/bridge4app.h"

#include "pelk_video_paly/window_hooks.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"

namespace pelk {

Bridge4app& Bridge4app::instance() {
    return toolkit::Singleton<Bridge4app>::instance();
}

// The table doubles as the list of events let through to the shell. Only onInit changes its name,
// to player.onPrepared; the others just gain the "player." prefix.
Bridge4app::Bridge4app()
    : m_playerEventNames{
          {"onInit", "player.onPrepared"},
          {"onStart", "player.onStart"},
          {"onPause", "player.onPause"},
          {"onStop", "player.onStop"},
          {"onSeek", "player.onSeek"},
          {"onProgressUpdate", "player.onProgressUpdate"},
          {"onComplete", "player.onComplete"},
          {"onError", "player.onError"},
          {"onBufferStart", "player.onBufferStart"},
          {"onBufferEnd", "player.onBufferEnd"},
          {"onDestroy", "player.onDestroy"},
          {"onEnterFullScreen", "player.onEnterFullScreen"},
          {"onExitFullScreen", "player.onExitFullScreen"},
          {"onWindowMaximize", "player.onWindowMaximize"},
          {"onWindowUnmaximize", "player.onWindowUnmaximize"},
      } {}

// Uses notify, so callers get no result, and an error reply surfaces in the uncaught-error handler
// instead of here.
void Bridge4app::send(const std::string& event, Json data) {
    bridge().notify(event, std::move(data));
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

// The parameters are wrapped under "data" like those of the other fact events, but with no arg1
// beside them.
void Bridge4app::baseParams(Json params) {
    send("fact.baseParams", Json{{"data", std::move(params)}});
}

void Bridge4app::addCrashExtraParameter(const std::string& key, const std::string& value) {
    send("crash.addExtraParameter", Json{{"key", key}, {"value", value}});
}

void Bridge4app::ulog(const std::string& text) {
    send("sys.ulog", Json{{"data", text}, {"level", "info"}});
}

// A name missing from the table is dropped without a log or an error, so a new player event must
// be added there before it reaches the shell.
void Bridge4app::onPlayerEvent(const std::string& name, Json params) {
    auto it = m_playerEventNames.find(name);
    if (it == m_playerEventNames.end() || it->second.empty()) return;
    send(it->second, std::move(params));
}

toolkit::Task<Json> Bridge4app::getAppPath() {
    return bridge().invoke("sys.getAppPath", Json{{"dirName", "appData"}});
}

toolkit::Task<Json> Bridge4app::getCookies() {
    return bridge().invoke("sys.cookies");
}

// The bridge accepts a null or absent data as a valid reply, so the type is checked here: callers
// get an object or a TypeError, never null.
toolkit::Task<Json> Bridge4app::getUserInfo() {
    Json data = co_await bridge().invoke("account.getUserInfo");
    if (!data.is_object()) throw toolkit::TypeError("user information reply is not a map");
    co_return data;
}

// The reply's data is discarded, but awaiting it still matters: the task ends only once the shell
// has answered, and an err_msg in the answer is thrown to the caller.
toolkit::Task<void> Bridge4app::evokeMainWindow(Json data) {
    co_await bridge().invoke("sys.evokeMainWindow", std::move(data));
}

// hopeTab is added only for buyZVIP; otherwise the key is absent rather than empty or false.
toolkit::Task<void> Bridge4app::openPay(std::string entry, bool buyZVIP) {
    Json data{{"name", "openPay"}, {"entry", std::move(entry)}};
    if (buyZVIP) data["hopeTab"] = "zvip";
    return evokeMainWindow(std::move(data));
}

// An absent value is sent as an empty text, so the three keys are present in every message.
// pdirName travels as "dirName".
toolkit::Task<void> Bridge4app::openPdirDirectory(std::optional<std::string> fid,
                                                  std::optional<std::string> dirFid,
                                                  std::optional<std::string> pdirName) {
    return evokeMainWindow(Json{{"name", "openCloudFolderWithAnchor"},
                                {"fid", fid.value_or(std::string())},
                                {"dirFid", dirFid.value_or(std::string())},
                                {"dirName", pdirName.value_or(std::string())}});
}

// The pin is cancelled first and awaited, so the main window is asked for only after that has
// finished; if cancelling throws, no request is sent.
toolkit::Task<void> Bridge4app::openAIProtocol() {
    co_await windowHooks().cancelPin();
    const Json data{{"name", "openAIProtocol"}};
    co_await evokeMainWindow(data);
}

toolkit::Task<void> Bridge4app::openSeriesDir(std::string firstFid, std::string pdirFid, std::string seriesId,
                                              std::string source) {
    return evokeMainWindow(Json{{"name", "jumpToSeriesFolderByIds"},
                                {"firstFid", std::move(firstFid)},
                                {"seriesId", std::move(seriesId)},
                                {"source", std::move(source)},
                                {"pdif", std::move(pdirFid)}});
}

// The folder is passed as a route in the hash: dirFid "42" gives "#/list/all/42-当前音频列表". The id is
// inserted as it is, without escaping.
toolkit::Task<void> Bridge4app::openDirectory(std::string dirFid) {
    return evokeMainWindow(Json{{"name", "hashchange"}, {"hash", "#/list/all/" + dirFid + "-当前音频列表"}});
}

// reshowMainBrowserWindow is the text "false", not a boolean, whereas size goes out as a number;
// keep these types when editing the message.
toolkit::Task<void> Bridge4app::downloadVideo(std::string fid, std::string fileName, std::int64_t size,
                                              std::string thumbnail) {
    return evokeMainWindow(Json{{"name", "videoPlayer_download"},
                                {"source", "video_player"},
                                {"reshowMainBrowserWindow", "false"},
                                {"fid", std::move(fid)},
                                {"file_name", std::move(fileName)},
                                {"dir_fid", 1},
                                {"size", size},
                                {"thumbnail", std::move(thumbnail)}});
}

// The shell message takes a list of ids, so the single fid is wrapped in an array of one.
toolkit::Task<void> Bridge4app::deleteVideo(std::string fid) {
    return evokeMainWindow(Json{{"name", "deleteVideoFile"},
                                {"reshowMainBrowserWindow", "false"},
                                {"fids", Json::array({std::move(fid)})},
                                {"isModal", false},
                                {"source", "video_player"}});
}

toolkit::Task<void> Bridge4app::shareVideo(std::string fid, std::string fileName, std::string formatType) {
    return evokeMainWindow(Json{{"name", "createSingleFileShareWindow"},
                                {"source", "video_player"},
                                {"fid", std::move(fid)},
                                {"file_name", std::move(fileName)},
                                {"file_type", 1},
                                {"format_type", std::move(formatType)}});
}

Json Bridge4app::getVideoParams(const VideoState& state) {
    return Json{{"type", "video"},
                {"playerId", state.playerId},
                {"fid", state.fid},
                {"isFullScreen", state.isFullScreen},
                {"hoverOff", state.hoverOff}};
}

// idx must point into playList. A negative one turns into a huge position through the cast, so
// at() refuses it just like one past the end. An entry without a fid gives a null "fid", and the
// key itself stays.
Json Bridge4app::getAudioParams(const AudioState& state) {
    const auto& entry = state.playList.at(static_cast<std::size_t>(state.idx));
    return Json{{"type", "audio"},
                {"playerId", state.playerId},
                {"fid", entry.fid ? Json(*entry.fid) : Json()},
                {"hasNext", state.isNext},
                {"hasPrev", state.isPrev}};
}

}  // namespace pelk
