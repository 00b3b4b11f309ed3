/*
 * Answers the calls the note page makes by name. notePageMethods() maps each name to a coroutine
 * that takes the page's JSON and the bridge, and whose result is the answer; methods with nothing
 * to tell return an empty Json. Most of them work on the shared store, the video manager or the
 * application shell, and only the two render notices and the focus call use the bridge. An
 * exception leaves the method as a failed call, except in gavtStat, which swallows standard
 * exceptions and still answers.
 */
#include "pelk_video_paly/biz/note/note_page_methods.h"

#include <stdexcept>

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/biz/note/note_frame.h"
#include "pelk_video_paly/biz/note/note_stat.h"
#include "pelk_video_paly/biz/note/web_bridge_windows.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/image_preview/image_preview_helper.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {
namespace {

using toolkit::Json;
using toolkit::Task;

Task<Json> getUserInfo(Json, WebBridgeWindows&) {
    const auto& user = store().state().user;
    // The page loads without cookies: this answer is its only login, which is why the
    // bridge hears nothing but the note page's own origin.
    Json out = Json::object();
    out["uid"] = user.uid;
    // A missing argument becomes an empty string, so the key is present in the answer either way.
    out["plexid"] = args().get("plexid").value_or("");
    out["userInfo"] = user.userInfo;
    out["memberInfo"] = user.memberInfo;
    out["cookies"] = electronChannel().cookies;
    co_return out;
}

Task<Json> getPlayPostion(Json, WebBridgeWindows&) {
    Json out = {{"position", videoManager().positionInSeconds()}};
    co_return out;
}

Task<Json> getVideoFrame(Json, WebBridgeWindows&) {
    // Without a captured frame the string is empty, and the page still gets a frameData key.
    const std::string frame = co_await getVideoFrameBase64String();
    Json out = {{"frameData", frame}};
    co_return out;
}

Task<Json> getAppVersion(Json, WebBridgeWindows&) {
    Json out = {{"appVersion", args().get("appVersion", "unknown").value_or("unknown")}};
    co_return out;
}

Task<Json> seekVideo(Json data, WebBridgeWindows&) {
    videoManager().seekTo(static_cast<int>(ToolsExt::getInt(data, "position")), SeekFrom::note);
    co_return Json();
}

// Type 1 shows success and type 2 failure, both for 3000 ms. Type 3 shows success and, when a fid
// came along, stays 5000 ms with a button that opens the folder. Any other type falls back to a
// plain text toast.
Task<Json> showToast(Json data, WebBridgeWindows&) {
    const std::string text = ToolsExt::getString(data, "text");
    const std::string fid = ToolsExt::getString(data, "fid");
    switch (ToolsExt::getInt(data, "type")) {
        case 1:
            Toast::strongToast(text, kToastSuccessIcon, 3000);
            break;
        case 2:
            Toast::strongToast(text, kToastFailIcon, 3000);
            break;
        case 3:
            if (fid.empty()) {
                Toast::strongToast(text, kToastSuccessIcon);
                break;
            }
            // The button may be tapped after this coroutine has finished and `data` is gone, so
            // the callback owns copies of all it needs.
            Toast::strongToast(text, kToastSuccessIcon, 5000, "去查看",
                               [fid, pdirFid = ToolsExt::getString(data, "pdir_fid"),
                                extras = ToolsExt::getJsonMap(data, "stat_extra")] {
                                   noteStatClick("export_toast", extras);
                                   toolkit::detach(bridge4app().openPdirDirectory(fid, pdirFid));
                               });
            break;
        default:
            Toast::showText(text);
    }
    co_return Json();
}

Task<Json> showPayPanel(Json data, WebBridgeWindows&) {
    std::string entry = ToolsExt::getString(data, "entry");
    const bool zvip = ToolsExt::getBool(data, "zvip");
    // The page gets its answer only after openPay() has completed.
    co_await bridge4app().openPay(std::move(entry), zvip);
    co_return Json();
}

Task<Json> showImagePreview(Json data, WebBridgeWindows&) {
    // Base of the image names: a video titled A gives A_笔记截图_1 for the first picture, A_笔记截图_2 for
    // the second.
    const std::string base = store().state().video.fileTitle() + "_笔记截图";
    std::vector<ImagePreviewItem> items;
    const Json& list = ToolsExt::getList(data, "imageList");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // One malformed element fails the whole call before any preview opens; skipping it instead
        // would shift the pictures behind it against `index`.
        if (!list[i].is_object()) throw std::invalid_argument("imageList element is not an object");
        ImagePreviewItem item;
        item.url = QString::fromStdString(ToolsExt::getString(list[i], "download_url"));
        item.name = QString::fromStdString(base + "_" + std::to_string(i + 1));
        items.push_back(std::move(item));
    }
    ImagePreviewOptions options;
    options.onLoadFinish = [](const ImagePreviewItem&, bool loaded) {
        noteStatEvent("note_fullscreen_loading",
                      {{"d", "fullscreen_loading"}, {"loading_result", loaded ? "success" : "fail"}});
    };
    const int index = static_cast<int>(ToolsExt::getInt(data, "index"));
    co_await ImagePreviewHelper::show(std::move(items), index, std::move(options));
    co_return Json();
}

Task<Json> upateTimeBlocks(Json data, WebBridgeWindows&) {
    std::vector<NoteTimeBlock> blocks = noteTimeBlocksFromPage(ToolsExt::getList(data, "blockList"));
    // Only timeBlocks is set, so the page's list replaces the stored one as a whole and the other
    // note fields stay as they are.
    store().dispatch(NoteUpdateAction{.timeBlocks = std::move(blocks)});
    co_return Json();
}

Task<Json> onNoteRenderStart(Json, WebBridgeWindows& bridge) {
    bridge.renderStarted();
    co_return Json();
}

Task<Json> onNoteRenderFinish(Json, WebBridgeWindows& bridge) {
    bridge.renderFinished();
    co_return Json();
}

Task<Json> gavtStat(Json data, WebBridgeWindows&) {
    // A statistic is the page's business: one that cannot go out is not the answer's.
    try {
        Json stat = ToolsExt::getJsonMap(data, "args");
        const Json videoArgs = videoManager().statBizArgs();
        // The video's values win over the page's: {a:1, b:2} with video arguments {b:3, c:4} goes
        // out as {a:1, b:3, c:4}.
        for (const auto& [key, value] : videoArgs.items()) stat[key] = value;
        const std::string arg1 = ToolsExt::getString(data, "arg1");
        const std::int64_t eventId = ToolsExt::getInt(data, "eventId");
        auto& shell = bridge4app();
        // The id picks the shell call, and the four known ids are not passed on as values. An id
        // outside them goes to others() as text, so 5000 is sent as "5000".
        switch (eventId) {
            case 2001:
                shell.pageview(arg1, std::move(stat));
                break;
            case 2101:
                shell.click(arg1, std::move(stat));
                break;
            case 2201:
                shell.exposure(arg1, std::move(stat));
                break;
            case 19999:
                shell.event(arg1, std::move(stat));
                break;
            default:
                shell.others(std::to_string(eventId), arg1, std::move(stat));
        }
    } catch (const std::exception&) {
    }
    co_return Json();
}

Task<Json> focusWebview(Json, WebBridgeWindows& bridge) {
    // Holding the shared pointer keeps the view alive through the wait below, even if the bridge
    // lets go of it meanwhile.
    const std::shared_ptr<NoteScriptView> view = bridge.scriptView();
    // Without a script view there is nothing to send the mouse-down to, so the call fails instead
    // of answering as if the focus had moved.
    if (!view) throw std::runtime_error("no note web view to focus");
    co_await view->sendMouseDownEvent();
    co_return Json();
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::map<std::string, NotePageMethod>& notePageMethods() {
    // The keys are the names the page calls, so spellings such as getPlayPostion and
    // upateTimeBlocks can change only together with the page.
    static const std::map<std::string, NotePageMethod> methods = {
        {"getUserInfo", &getUserInfo},
        {"getPlayPostion", &getPlayPostion},
        {"getVideoFrame", &getVideoFrame},
        {"getAppVersion", &getAppVersion},
        {"seekVideo", &seekVideo},
        {"showToast", &showToast},
        {"showPayPanel", &showPayPanel},
        {"showImagePreview", &showImagePreview},
        {"upateTimeBlocks", &upateTimeBlocks},
        {"onNoteRenderStart", &onNoteRenderStart},
        {"onNoteRenderFinish", &onNoteRenderFinish},
        {"gavtStat", &gavtStat},
        {"focusWebview", &focusWebview},
    };
    return methods;
}

}  // namespace pelk
