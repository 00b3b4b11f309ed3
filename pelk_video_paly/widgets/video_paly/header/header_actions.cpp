/*
 * Carries out the title bar's button clicks through store dispatches, the window service and the
 * app bridge. The three cloud file actions leave at once when the video manager holds no file
 * information; otherwise they pause playback and report the click. Share and download first wait
 * for the pin to be dropped, and check the file information again after that wait.
 */
#include "pelk_video_paly/widgets/video_paly/header/header_actions.h"

#include <QPointer>
#include <QWidget>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/pic_in_pic/pip_thunks.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/stat/player_stat.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/utils/app_service.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/utils/window_service.h"
#include "pelk_video_paly/widgets/dialogs/delete_dialog.h"
#include "pelk_video_paly/widgets/dialogs/player_mask_dialog.h"
#include "toolkit/time/clock.h"

namespace pelk::header_actions {
namespace {

constexpr std::int64_t kPipDelayMs = 100;

const std::string kDeleteQuestion = "确定要删除选中的文件吗？";

}  // namespace

toolkit::Task<void> handlerPip() {
    bridge4app().click("picture", Json{{"c", "function"}, {"d", "picture"}});
    useIdle().setHoverOff(true);
    co_await toolkit::delay(kPipDelayMs);
    co_await store().dispatch(enterPip());
    // Reached only once the dispatch above has finished, so the exposure is never reported ahead
    // of it.
    bridge4app().exposure("picture_show", Json{{"c", "function"}, {"d", "show"}});
}

void handlePinTop(bool isPin) {
    // `isPin` is the state before the click: false gives `pin` true, so the window is pinned and
    // the toast says 已置顶.
    const bool pin = !isPin;
    bridge4app().click("top", Json{{"c", "function"}, {"d", "top"}, {"action", pin ? "confilm" : "cancel"}});
    toolkit::detach(store().dispatch(pinTop(pin)));
    Toast::toast(pin ? "已置顶" : "已取消置顶", ToastType::text);
}

void handleMaximize(bool isMaximize) {
    toolkit::detach(store().dispatch(maximize(!isMaximize)));
}

void minimize() {
    toolkit::detach(windowService().minimize());
}

void close() {
    app().closeVideo();
}

toolkit::Task<void> shareFile() {
    auto& manager = videoManager();
    if (!manager.fileInfo) co_return;
    co_await windowService().cancelPin();
    // The information may have gone with a switch while the pin was dropped.
    if (!manager.fileInfo) co_return;
    // A copy, so that the values sent below do not hang on what the manager holds after the pause.
    const FileInfo info = *manager.fileInfo;
    manager.pause();
    videoStat().report(PlayerStat::clickShare, manager.statBizArgs());
    co_await bridge4app().shareVideo(info.fid.value_or(""), info.fileName.value_or(""),
                                     info.formatType.value_or("video"));
}

toolkit::Task<void> downloadFile(QWidget* context) {
    QPointer<QWidget> guard(context);
    auto& manager = videoManager();
    if (!manager.fileInfo) co_return;
    co_await windowService().cancelPin();
    // The wait may also outlast the widget. The pointer is null then, and the mask below needs a
    // live one.
    if (!manager.fileInfo || !guard) co_return;
    const FileInfo info = *manager.fileInfo;
    manager.pause();
    videoStat().report(PlayerStat::clickDown, manager.statBizArgs());
    // Detached, so that the download request below does not wait for the mask to end.
    toolkit::detach(showPlayerMask(guard, [] {
        videoManager().play();
        windowService().onWindowFocus();
    }));
    co_await bridge4app().downloadVideo(info.fid.value_or(""), info.fileName.value_or(""),
                                        info.size.value_or(0), info.thumbnail.value_or(""));
}

toolkit::Task<void> deleteFile(QWidget* context) {
    auto& manager = videoManager();
    if (!manager.fileInfo) co_return;
    // Taken before the dialog, so that the answer applies to the file that was current at the
    // click, whatever the manager holds by then.
    const std::string fid = manager.fileInfo->fid.value_or("");
    videoStat().report(PlayerStat::clickDel, manager.statBizArgs());
    manager.pause();
    const auto& state = store().state();
    const std::string question = deleteQuestion(state.note.hasNote(), state.course.hasTask());
    const bool declined = co_await showDeleteDialog(context, question, fid);
    // True means the user declined, which undoes the pause above. After a confirmed delete nothing
    // here resumes playback.
    if (declined) videoManager().play();
}

std::string deleteQuestion(bool hasNote, bool hasTask) {
    if (!hasNote && !hasTask) return kDeleteQuestion;
    // The note and the task each add their own word. A note without a task gives 笔记, so the
    // question goes on with 对应的笔记都将被清除，请谨慎操作！
    const char* what = hasNote && hasTask ? "笔记和AI生成内容" : hasNote ? "笔记" : "AI生成内容";
    return kDeleteQuestion + "对应的" + what + "都将被清除，请谨慎操作！";
}

}  // namespace pelk::header_actions
