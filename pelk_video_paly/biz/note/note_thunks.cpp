/*
 * Runs the note feature's life for a video: check, open, create, retry, close and reset. The
 * AppThunk functions at the end only wrap the run... coroutines, which share the store's note
 * slice. The check must fill in the slice before the panel opens, because opening reads
 * supportContent, loadState and noteId from it. Creation is detached, and after its awaits it
 * compares the slice's fid with its own before touching the store.
 */
#include "pelk_video_paly/biz/note/note_thunks.h"

#include <optional>

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/biz/note/note_flows.h"
#include "pelk_video_paly/biz/note/note_service.h"
#include "pelk_video_paly/biz/note/note_stat.h"
#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/core/platform.h"
#include "toolkit/net/connectivity.h"
#include "toolkit/time/clock.h"
#include "webview_qt/qt_web_engine_client.h"
#include "webview_windows_ex/webview_controller.h"

namespace pelk {
namespace {

// A creation refused with this code gets its own failure text and may lead to the offer of more
// room.
constexpr std::int64_t kDriveFullCode = 95009;

// The version of the web engine the note page would run in; none without one.
toolkit::Task<std::optional<std::string>> webEngineVersion() {
    if (toolkit::isWindows()) co_return co_await webview_windows_ex::WebviewController::getWebViewVersion();
    if (toolkit::isLinux()) {
        const auto version = webview_qt::QtWebEngineClient::installedVersion();
        // No installed engine means no version, which runCheckNote takes as notes being
        // unsupported. The last return below has a value in every case, so that platform counts as
        // supported.
        if (!version) co_return std::nullopt;
        co_return "linux_qtwebengine_" + *version;
    }
    co_return "mac_webview_" + args().get("appVersion", "unknown").value_or("unknown") + "_release";
}

toolkit::Task<void> runCheckNote(AppStore& store, std::string fid, std::string noteId) {
    // A late answer must not describe the video the window has moved on to.
    const std::string videoAtStart = store.state().video.fid;
    // Compares with the video the window had at the start, not with the `fid` argument. It has to
    // be asked again after each wait, since the window may change video meanwhile.
    const auto stillSameVideo = [&store, videoAtStart] { return store.state().video.fid == videoAtStart; };
    const std::int64_t t0 = toolkit::Clock::nowMs();
    const std::optional<std::string> version = co_await webEngineVersion();
    const std::int64_t t1 = toolkit::Clock::nowMs();
    const bool supported = version.has_value();
    // Reported before the video check, so the engine result is recorded even when the window has
    // moved on. The cost is in milliseconds and covers the version query alone.
    Brel::event(supported, Monitor{.msg = supported ? "支持" : "不支持",
                                   .code = BrelCode::webviewSupport,
                                   .cost = static_cast<double>(t1 - t0),
                                   .c1 = version.value_or("unknow")});
    if (!stillSameVideo()) co_return;
    std::string useId = noteId;
    // A note id given by the caller makes the lookup unnecessary. With "n1" given, the state
    // becomes content; with none given and none found it stays idle, which lets runOpenNotePanel
    // create a document later.
    if (supported && useId.empty()) {
        const NoteSupportReply reply = co_await requestNoteSupport(fid);
        if (!stillSameVideo()) co_return;
        useId = reply.noteId;
    }
    // The fid stored here is what handleNoteCreate later reads and compares, so it must be set
    // before a creation starts.
    store.dispatch(NoteUpdateAction{.fid = fid,
                                    .checked = true,
                                    .supportContent = supported,
                                    .noteId = useId,
                                    .loadState = useId.empty() ? LoadState::idle : LoadState::content});
    // Tests the caller's id, not useId: a document merely found by the lookup does not open the
    // panel. On an unsupported system this still runs and ends in the toast.
    if (!noteId.empty()) co_await store.dispatch([](AppStore& s) { return noteFlows().openNotePanel(s); });
}

toolkit::Task<void> runOpenNotePanel(AppStore& store) {
    if (!store.state().note.supportContent) {
        Toast::showText("笔记功能仅支持Windows 10 1089及以上版本");
        co_return;
    }
    // runCloseNotePanel acts only while this flag is set.
    store.dispatch(NoteUpdateAction{.active = true});
    const UpdateWindowStateAction toNote{.style = WindowStyle::panel, .subPanelState = SubPanelState::note};
    co_await store.dispatch(updateWindowState(toNote));
    // Read after the wait, so changes made while the window was updating are seen. A state other
    // than idle is left alone; a failed creation is repeated through runRetryCreateNote.
    const NoteState note = store.state().note;
    if (note.loadState != LoadState::idle) co_return;
    if (!note.noteId.empty()) {
        store.dispatch(NoteUpdateAction{.loadState = LoadState::content});
        co_return;
    }
    // Detached so that opening the panel does not wait for the service.
    toolkit::detach(handleNoteCreate(store, note));
}

toolkit::Task<void> runCloseNotePanel(AppStore& store) {
    // Without this check, a reset while another sub-panel is shown would set that one to none.
    if (!store.state().note.active) co_return;
    store.dispatch(NoteUpdateAction{.active = false});
    co_await store.dispatch(updateWindowState({.subPanelState = SubPanelState::none}));
}

toolkit::Task<void> runResetNote(AppStore& store) {
    // Closing comes first: once the slice is reset, its active flag is gone and the close would do
    // nothing.
    co_await store.dispatch(closeNotePanel());
    store.dispatch(NoteResetAction{});
}

toolkit::Task<void> runRetryCreateNote(AppStore& store) {
    // A known document is never replaced by a second one from here.
    if (!store.state().note.noteId.empty()) co_return;
    // Takes the failure state back before the new attempt; the slice passed on is read after this
    // change.
    store.dispatch(NoteUpdateAction{.loadState = LoadState::idle});
    toolkit::detach(handleNoteCreate(store, store.state().note));
}

// Not an aggregate: a braced aggregate in a co_return can be destroyed twice.
struct CreateFailure {
    CreateFailure(LoadState state, std::string text, int type)
        : loadState(state), tips(std::move(text)), errorType(type) {}
    LoadState loadState;
    std::string tips;
    int errorType;
};

// Why a creation without a document failed: a full drive, or no answer with or
// without a connection.
toolkit::Task<CreateFailure> createFailure(std::int64_t code) {
    // Decided by the code alone, without asking for the connection. Otherwise code -1 gives
    // notNetwork with type 0 when offline, and createError with type 2 when online.
    if (code == kDriveFullCode) {
        CreateFailure out(LoadState::createError, "网盘空间不足，笔记创建失败", 2);
        co_return out;
    }
    const auto connection = co_await toolkit::connectivity().checkConnectivity();
    const bool offline = connection == toolkit::ConnectivityResult::none;
    CreateFailure out(offline ? LoadState::notNetwork : LoadState::createError,
                      offline ? "网络异常，笔记创建失败" : "笔记创建失败，请稍后重试", offline ? 0 : 2);
    co_return out;
}

// A full drive offers more room, except to SVIP+ members, who already have the most.
void offerMoreRoom(const UserState& user) {
    if (user.isSVipPlus()) return;
    toolkit::detach(bridge4app().openPay("ai_note", user.isSVip()));
}

}  // namespace

// `state` is taken by value because the detached task outlives its caller's frame; `store` is a
// reference and must outlive the task.
toolkit::Task<void> handleNoteCreate(AppStore& store, NoteState state) {
    const std::string fid = state.fid;
    // The slice is the video's until it is reset for another one.
    const auto stillSameNote = [&store, fid] { return store.state().note.fid == fid; };
    const std::int64_t start = toolkit::Clock::nowMs();
    // The start time makes a later retry for the same video use another id: fid "7" at 1000 hashes
    // "7-1000". Both reports below carry it.
    const std::string reqId = CommonUtil::generateMd5(fid + "-" + std::to_string(start));
    const NoteCreateReply reply = co_await requestNoteCreate(fid, reqId);
    if (!stillSameNote()) co_return;
    if (!reply.noteId.empty()) {
        store.dispatch(NoteUpdateAction{
            .noteId = reply.noteId, .loadState = LoadState::content, .newCreate = true, .firstLoad = true});
        Brel::success(Monitor{.msg = "创建成功",
                              .code = BrelCode::noteCreate,
                              .cost = static_cast<double>(toolkit::Clock::nowMs() - start),
                              .c1 = reply.noteId,
                              .c2 = reqId});
        co_return;
    }
    const CreateFailure failure = co_await createFailure(reply.code);
    // Checked a second time because the connectivity query may have suspended the task.
    if (!stillSameNote()) co_return;
    store.dispatch(NoteUpdateAction{.loadState = failure.loadState, .tips = failure.tips});
    if (reply.code == kDriveFullCode) offerMoreRoom(store.state().user);
    noteStatExposure("error", {{"error_type", failure.errorType}});
    Brel::fail(Monitor{.msg = "创建失败",
                       .code = BrelCode::noteCreate,
                       .cost = static_cast<double>(toolkit::Clock::nowMs() - start),
                       .c1 = std::to_string(reply.code),
                       .c2 = reqId});
}

AppThunk checkNote(std::string fid, std::string noteId) {
    // The captured strings are passed on by value, so the coroutine holds its own copies and does
    // not depend on this lambda staying alive.
    return [fid = std::move(fid), noteId = std::move(noteId)](AppStore& store) {
        return runCheckNote(store, fid, noteId);
    };
}

AppThunk openNotePanel() {
    return [](AppStore& store) { return runOpenNotePanel(store); };
}

AppThunk closeNotePanel() {
    return [](AppStore& store) { return runCloseNotePanel(store); };
}

AppThunk resetNote() {
    return [](AppStore& store) { return runResetNote(store); };
}

AppThunk retryCreateNote() {
    return [](AppStore& store) { return runRetryCreateNote(store); };
}

}  // namespace pelk
