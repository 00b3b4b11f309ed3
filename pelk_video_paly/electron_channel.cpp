/*
 * Exposes the launch arguments through getters and passes the shell's cookies and user information
 * on to the services that use them. initArgs has to run first: the getters read what it parses,
 * and updateUserInfo needs the media record it builds. Cookies should be fetched before the user
 * information, because the action sent to the store carries the text kept by updateCookies. Both
 * fetches are coroutines that continue once the shell bridge has replied.
 */
#include "pelk_video_paly/electron_channel.h"

#include <stdexcept>

#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/args.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/playback_hooks.h"
#include "pelk_video_paly/store/user_actions.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"

namespace pelk {

ElectronChannel& ElectronChannel::instance() {
    return toolkit::Singleton<ElectronChannel>::instance();
}

toolkit::Json ElectronChannel::launchArgsJson() {
    toolkit::Json map = toolkit::Json::object();
    for (const auto& [key, value] : args().map()) map[key] = value;
    return map;
}

// Parsing comes first because the launch map, the environment name and the media record are all
// taken from the parsed arguments.
void ElectronChannel::initArgs(const std::vector<std::string>& arguments) {
    args().parse(arguments);
    const toolkit::Json map = launchArgsJson();
    playbackHooks().launch(map);
    Config::setEnv(args().get("env"));
    m_mediaSource = MediaSource::fromMap(map);
}

bool ElectronChannel::isAudio() const {
    // Without an action argument the comparison is false, so the window counts as a video window.
    return args().get("action") == "audio";
}

std::optional<std::string> ElectronChannel::audioMode() const {
    return args().get("audioMode");
}

std::string ElectronChannel::appVersion() const {
    // The result is dereferenced unchecked, which relies on get returning a value whenever it is
    // given a fallback; the getters below with a fallback do the same.
    return *args().get("appVersion", "unknown");
}

std::optional<std::string> ElectronChannel::plexid() const {
    return args().get("plexid");
}

std::optional<std::string> ElectronChannel::uid() const {
    return args().get("uid");
}

std::string ElectronChannel::pr() const {
    return *args().get("pr", "trovpro");
}

std::string ElectronChannel::fr() const {
    return *args().get("fr", "pc");
}

std::optional<std::string> ElectronChannel::kestelPath() const {
    return args().get("kestelPath");
}

std::string ElectronChannel::kestelVersion() const {
    return *args().get("kestelVersion", "");
}

std::string ElectronChannel::appChannel() const {
    return *args().get("appChannel", "");
}

std::string ElectronChannel::subVersion() const {
    return *args().get("subVersion", "");
}

std::string ElectronChannel::flutterVersion() const {
    return *args().get("flutterVersion", "3.7.3.0-231208155851");
}

const MediaSource& ElectronChannel::mediaSource() const {
    if (!m_mediaSource)
        throw std::logic_error("the window's media record is read before the launch arguments built it");
    return *m_mediaSource;
}

toolkit::Task<void> ElectronChannel::getCookies(bool init) {
    const Json reply = co_await bridge4app().getCookies();
    const auto text = reply.is_object() ? reply.find("str") : reply.end();
    // A reply that is no object, has no str or has one that is not text ends in the exception, and
    // the cookies kept so far stay as they were.
    if (!reply.is_object() || text == reply.end() || !text->is_string()) {
        throw toolkit::TypeError("the shell's cookie reply has no text str");
    }
    instance().updateCookies(text->get<std::string>(), init);
}

void ElectronChannel::updateCookies(const std::string& text, bool init) {
    cookies = text;
    // The request service gets the cookies before the initial report is made, so they are already
    // in place for it.
    service().setCookies(RequestService::BASE_URL(), text);
    if (init) toskReport().dataInitReport();
}

// Builds the parameters common to reports from the user reply and the media record, so it throws
// if initArgs has not run. One uid fills both sessionID and trovid, and the login flag becomes the
// number 1 or 0. Audio windows add a loop mode and page names.
Json ElectronChannel::baseParams(const Json& reply) const {
    const Json& memberInfo = Tools::parseMap(ToolsExt::at(reply, "memberInfo"));
    const std::string uid = ToolsExt::getString(reply, "uid");
    const MediaSource& media = mediaSource();
    Json params{{"user_type", ToolsExt::getString(memberInfo, "member_type")},
                {"login_status", ToolsExt::getBool(reply, "isLogin") ? 1 : 0},
                {"sessionID", uid},
                {"platform_player", "kestel"},
                {"trovid", uid},
                {"playerId", media.playerId},
                {"b_type", media.type},
                {"b_stype", media.subType},
                {"b_from", media.from},
                {"b_module", 8},
                {"pl_type", "Kestel"}};
    if (isAudio()) {
        params["loop_mode"] = "list_loop";
        params["page"] = "page_clouddrive_audioplayer";
        params["b"] = "audioplayer";
        params["flutter_window_type"] = "audioplayer";
        params["video_entry_type"] = "openWindow";
    } else {
        params["video_entry_type"] = "openWindow";
        params["flutter_window_type"] = "videoplayer";
    }
    return params;
}

namespace {

// Returns a reference into the reply, so the reply must outlive its use. The kind is passed as a
// pointer to a JSON test method, which lets one function check maps, texts and booleans; a numeric
// uid fails with "user information: uid is not a text".
const Json& requiredMember(const Json& reply, const char* key, bool (Json::*kind)() const noexcept,
                           const char* kindName) {
    const auto it = reply.find(key);
    if (it == reply.end() || !((*it).*kind)()) {
        throw toolkit::TypeError(std::string("user information: ") + key + " is not " + kindName);
    }
    return *it;
}

}  // namespace

toolkit::Task<void> ElectronChannel::updateUserInfo() {
    const Json reply = co_await bridge4app().getUserInfo();
    auto& self = instance();
    self.m_userInfoReply = reply;
    // The base parameters and the configuration are set before the dispatch, so whatever reacts to
    // the action in the store already finds the new ones.
    bridge4app().baseParams(self.baseParams(reply));
    CMSService::shared().setData(requiredMember(reply, "abResUserMapData", &Json::is_object, "a map"));
    UpdateUserInfoAction action;
    // A member that is missing or of the wrong kind throws here and nothing is dispatched, though
    // the steps above have taken effect by then.
    action.isLogin = requiredMember(reply, "isLogin", &Json::is_boolean, "a boolean").get<bool>();
    action.uid = requiredMember(reply, "uid", &Json::is_string, "a text").get<std::string>();
    action.cookie = self.cookies;
    action.userInfo = requiredMember(reply, "userInfo", &Json::is_object, "a map");
    action.memberInfo = requiredMember(reply, "memberInfo", &Json::is_object, "a map");
    store().dispatch(std::move(action));
}

}  // namespace pelk
