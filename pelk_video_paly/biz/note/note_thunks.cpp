#include "pelk_video_paly/biz/note/note_thunks.h"

#include <optional>

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/biz/note/note_flows.h"
#include "pelk_video_paly/biz/note/note_service.h"
#include "pelk_video_paly/brel/brel.h"
#include "toolkit/core/platform.h"
#include "toolkit/time/clock.h"
#include "webview_windows_ex/webview_controller.h"

namespace pelk {
namespace {

// The version of the web engine the note page would run in; none without one.
toolkit::Task<std::optional<std::string>> webEngineVersion() {
    if (toolkit::isWindows()) co_return co_await webview_windows_ex::WebviewController::getWebViewVersion();
    co_return "mac_webview_" + args().get("appVersion", "unknown").value_or("unknown") + "_release";
}

toolkit::Task<void> runCheckNote(AppStore& store, std::string fid, std::string noteId) {
    // The note page needs the system's own web engine, which only these two have.
    if (!toolkit::isWindows() && !toolkit::isMacOS()) {
        store.dispatch(NoteUpdateAction{.fid = fid, .checked = true, .supportContent = false});
        co_return;
    }
    const std::int64_t t0 = toolkit::Clock::nowMs();
    const std::optional<std::string> version = co_await webEngineVersion();
    const std::int64_t t1 = toolkit::Clock::nowMs();
    const bool supported = version.has_value();
    Brel::event(supported, Monitor{.msg = supported ? "支持" : "不支持",
                                   .code = BrelCode::webviewSupport,
                                   .cost = static_cast<double>(t1 - t0),
                                   .c1 = version.value_or("unknow")});
    std::string useId = noteId;
    if (supported && useId.empty()) {
        const NoteSupportReply reply = co_await requestNoteSupport(fid);
        useId = reply.noteId;
    }
    store.dispatch(NoteUpdateAction{.fid = fid,
                                    .checked = true,
                                    .supportContent = supported,
                                    .noteId = useId,
                                    .loadState = useId.empty() ? LoadState::idle : LoadState::content});
    if (!noteId.empty()) co_await store.dispatch([](AppStore& s) { return noteFlows().openNotePanel(s); });
}

toolkit::Task<void> runCloseNotePanel(AppStore& store) {
    if (!store.state().note.active) co_return;
    store.dispatch(NoteUpdateAction{.active = false});
    co_await store.dispatch(updateWindowState({.subPanelState = SubPanelState::none}));
}

}  // namespace

AppThunk checkNote(std::string fid, std::string noteId) {
    return [fid = std::move(fid), noteId = std::move(noteId)](AppStore& store) {
        return runCheckNote(store, fid, noteId);
    };
}

AppThunk closeNotePanel() {
    return [](AppStore& store) { return runCloseNotePanel(store); };
}

}  // namespace pelk
