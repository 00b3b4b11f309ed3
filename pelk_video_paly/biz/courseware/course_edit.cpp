/*
 * Deletes a page of the courseware, inserts the playing frame as a new one, or copies a page's
 * image to the clipboard. The two edits raise `isEditing`, have `checkCourseLatestVersion` bring
 * the list up to date, change the list on screen and send a separate copy to the server. A failed
 * delete puts the page back; a saved insert fetches the result again, so that the list on screen
 * becomes the server's. After a wait, the edits compare the video's file id with the current one
 * before they touch the store.
 */
#include "pelk_video_paly/biz/courseware/course_edit.h"

#include <QFile>

#include "clipboard_plus/clipboard_plus.h"
#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/biz/ai/ai_summary_report.h"
#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/biz/courseware/course_frame_capture.h"
#include "pelk_video_paly/biz/courseware/course_result.h"
#include "pelk_video_paly/biz/courseware/course_service.h"
#include "pelk_video_paly/biz/courseware/course_stat.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/image_util.h"

namespace pelk {
namespace {

constexpr const char* kSaving = "课件保存中，请稍后再试...";
constexpr const char* kDeleteFailed = "课件节点删除失败，请稍后再重试";
constexpr const char* kInsertFailed = "课件插入截图失败，请稍后再重试";

void setEditing(AppStore& store, bool editing) {
    store.dispatch(CourseUpdateAction{.isEditing = editing});
}

// The page in the confirmed list: the same object, else the saved page with its id.
std::int64_t confirmedIndexOf(const CourseDetail& detail, const std::shared_ptr<CourseNode>& node) {
    if (const auto same = detail.indexOf(node); same >= 0) return same;
    // Empty ids would match each other, so a page without one is found by object only.
    if (node->id.empty()) return -1;
    for (std::size_t i = 0; i < detail.detailList.size(); ++i)
        if (detail.detailList[i]->id == node->id) return static_cast<std::int64_t>(i);
    return -1;
}

toolkit::Task<void> deleteAfterGuard(AppStore& store, std::string fid, std::shared_ptr<CourseNode> node) {
    const bool latest = co_await checkCourseLatestVersion(store, fid);
    if (!latest) {
        if (isCurrentVideo(store, fid)) showStrongToast(kDeleteFailed, false);
        co_return;
    }
    if (!isCurrentVideo(store, fid)) co_return;
    // The list the guard has just confirmed, which may have replaced the one the user saw.
    const auto data = store.state().course.data;
    if (!data || !data->detail) {
        showStrongToast(kDeleteFailed, false);
        co_return;
    }
    CourseDetail& detail = *data->detail;
    const auto index = confirmedIndexOf(detail, node);
    if (index < 0) {
        showStrongToast(kDeleteFailed, false);
        co_return;
    }
    const auto page = detail.detailList[static_cast<std::size_t>(index)];
    // The copy is what gets sent: with pages of its own, it stays as it is if the shown list
    // changes during the request. It still carries the version the change is based on.
    CourseDetail edited = detail.independentCopy();
    edited.removeAt(static_cast<std::size_t>(index));
    detail.removeAt(static_cast<std::size_t>(index));
    store.dispatch(CourseUpdateAction{.data = data});
    const auto saved = co_await requestCourseUpdate(std::move(edited));
    if (!isCurrentVideo(store, fid)) co_return;
    if (!saved) {
        // `insert` limits the index to the list's size, so putting the page back works even if the
        // list has become shorter meanwhile.
        detail.insert(static_cast<std::size_t>(index), page);
        store.dispatch(CourseUpdateAction{.data = data});
        showStrongToast(kDeleteFailed, false);
        co_return;
    }
    // The next edit builds on the version this save produced; with the old one, the next guard
    // would see a difference and fetch the whole result again.
    detail.version = saved->version;
    store.dispatch(CourseUpdateAction{.data = data});
    showStrongToast("课件节点删除成功", true);
}

toolkit::Task<void> runDelete(AppStore& store, std::shared_ptr<CourseNode> node) {
    courseStatClick("delete");
    const std::string fid = store.state().video.fid;
    const auto& course = store.state().course;
    if (course.isEditing) {
        const auto data = course.data;
        // During an edit only the placeholder being uploaded can be removed: it has no id yet and
        // holds a cancel token. Once the upload reports the cancel, the insert flow ends quietly,
        // and that flow, not this one, lowers `isEditing`.
        if (node->id.empty() && node->cancelToken && data && data->detail) {
            node->cancelToken->cancel();
            data->detail->remove(node);
            store.dispatch(CourseUpdateAction{.data = data});
        } else {
            showStrongToast(kSaving, false);
        }
        co_return;
    }
    setEditing(store, true);
    co_await deleteAfterGuard(store, fid, std::move(node));
    // After a switch the flag belongs to the new video's slice and must be left alone.
    if (isCurrentVideo(store, fid)) setEditing(store, false);
}

toolkit::Task<void> insertAfterGuard(AppStore& store, std::string fid) {
    const bool latest = co_await checkCourseLatestVersion(store, fid);
    if (!latest) {
        if (isCurrentVideo(store, fid)) showStrongToast(kInsertFailed, false);
        co_return;
    }
    if (!isCurrentVideo(store, fid)) co_return;
    // Taken after the guard, which may have replaced the data.
    const auto held = store.state().course.data;
    const auto upload = co_await insertCurrentVideoFrame(store, fid);
    if (!isCurrentVideo(store, fid)) co_return;
    if (!upload) {
        showStrongToast(kInsertFailed, false);
        if (held) store.dispatch(CourseUpdateAction{.data = held});
        co_return;
    }
    // `runDelete` has already taken the placeholder off the list, so there is nothing to report or
    // undo.
    if (upload->status == UploadFileStatus::canceled) co_return;
    const std::string videoFid = held && held->detail ? held->detail->videoFid : fid;
    const std::string taskId = held && held->task ? held->task->taskId : std::string();
    std::optional<CourseData> fetched;
    try {
        fetched = co_await requestCourseResult(videoFid, taskId);
    } catch (const std::exception&) {
    }
    if (!isCurrentVideo(store, fid)) co_return;
    // A failed upload has had its own toast in `insertCurrentVideoFrame`, so here only a
    // successful one is announced.
    if (fetched) {
        if (upload->isSuccess()) showStrongToast("画面截图已插入AI课件", true);
        adoptCourseData(store, std::make_shared<CourseData>(std::move(*fetched)));
    } else if (upload->isSuccess()) {
        showStrongToast("课件更新异常，请稍后再重试", false);
    }
}

toolkit::Task<void> runInsert(AppStore& store) {
    courseStatClick("screenshot");
    const std::string fid = store.state().video.fid;
    if (store.state().course.isEditing) {
        showStrongToast(kSaving, false);
        co_return;
    }
    setEditing(store, true);
    co_await insertAfterGuard(store, fid);
    if (isCurrentVideo(store, fid)) setEditing(store, false);
}

// Where the new page goes: after the page playing at its start, or first when it starts
// before the first page.
std::size_t insertIndexOf(const CourseDetail& detail, std::int64_t startMs) {
    const auto index = detail.getNodeIndex(startMs);
    // With starts 0, 10000 and 20000, a frame at 12000 has index 1 and goes to 2. Index 0 is
    // ambiguous, as it also stands for a time before the first page: with a first start of 5000, a
    // frame at 3000 goes to 0 and one at 7000 to 1.
    if (index != 0) return static_cast<std::size_t>(index + 1);
    return detail.detailList.front()->start < startMs ? 1 : 0;
}

// Uploads the captured frame for the placeholder; the page takes the uploaded file.
toolkit::Task<UploadFileResult> uploadFrame(QString file, std::shared_ptr<CourseNode> page,
                                            CourseDetail detail) {
    CancelToken token;
    // The token on the page is how `runDelete` reaches the upload. It is dropped once the upload
    // ends, so a later delete during the same edit is refused with the saving toast.
    page->cancelToken = token;
    UploadFileResult result = co_await uploadCourseImage(file, detail.courseId, detail.videoFid, token);
    page->cancelToken.reset();
    co_return result;
}

toolkit::Task<void> runCopy(std::shared_ptr<CourseNode> node) {
    courseStatClick("copy");
    if (node->previewUrl.empty()) co_return;
    QString cached;
    // Stays false when the fetch throws, the path is empty or the clipboard refuses the image; the
    // click then ends without a toast.
    bool written = false;
    try {
        const HeaderList headers = service().getCloudDriveHeaders();
        cached = co_await ImageUtil::facilities().cachedImageFile(node->previewUrl, headers);
        const std::string path = cached.toStdString();
        if (!path.empty()) written = co_await clipboard_plus::clipboardPlus().writeImage(path);
    } catch (const std::exception&) {
    }
    // Said only once the clipboard holds the image.
    if (written) Toast::strongToast("已复制到剪贴板", "");
}

}  // namespace

toolkit::Task<bool> checkCourseLatestVersion(AppStore& store, std::string fid) {
    const auto data = store.state().course.data;
    if (!data || !data->detail) co_return false;
    const CourseDetail& local = *data->detail;
    const CourseVersion server =
        co_await requestCourseVersion(local.videoFid, local.courseFid, local.courseId);
    if (!isCurrentVideo(store, fid)) co_return false;
    // For this code the panel itself turns to the error state, and the false answer stops the
    // caller's edit.
    if (server.code == 100105) {
        store.dispatch(
            CourseUpdateAction{.panelState = CoursePanelState::taskError, .errorTips = "课件不存在或已删除"});
        co_return false;
    }
    if (server.code != 0 || server.version.empty()) co_return false;
    // Read again, since the wait may have brought other data into the store.
    const auto current = store.state().course.data;
    if (!current || !current->detail) co_return false;
    if (server.version == current->detail->version) co_return true;
    std::optional<CourseData> fetched;
    try {
        const std::string taskId = current->task ? current->task->taskId : std::string();
        fetched = co_await requestCourseResult(fid, taskId);
    } catch (const std::exception&) {
    }
    if (!isCurrentVideo(store, fid) || !fetched) co_return false;
    // Shown "7", server "8": a fetched "8" is adopted and the edit goes on. A fetched "9" is
    // adopted too, but the answer is false, as it is not the version the server named before.
    const bool latest = fetched->detail && fetched->detail->version == server.version;
    adoptCourseData(store, std::make_shared<CourseData>(std::move(*fetched)));
    co_return latest;
}

// The page pointer is passed by value into the coroutine's own frame, so a running delete does not
// depend on the thunk.
AppThunk deleteCoursewareNode(std::shared_ptr<CourseNode> node) {
    return [node = std::move(node)](AppStore& store) { return runDelete(store, node); };
}

AppThunk insertCourseFrame() {
    return [](AppStore& store) { return runInsert(store); };
}

toolkit::Task<std::optional<UploadFileResult>> insertCurrentVideoFrame(AppStore& store, std::string fid) {
    const auto data = store.state().course.data;
    if (!data || !data->detail) co_return std::nullopt;
    CourseDetail& detail = *data->detail;
    setEditing(store, true);
    // Whole seconds only: 83 gives 83000.
    const std::int64_t startMs = videoManager().positionInSeconds() * 1000;
    auto page = std::make_shared<CourseNode>(CourseNode::fromInsert(startMs));
    detail.insert(detail.detailList.empty() ? 0 : insertIndexOf(detail, startMs), page);
    store.dispatch(CourseUpdateAction{.data = data});

    const auto file = co_await captureCurrentFrame(fid, startMs);
    if (!isCurrentVideo(store, fid)) {
        // This early return must delete the captured file too, as the removal after the upload is
        // not reached.
        if (file) QFile::remove(*file);
        co_return std::nullopt;
    }
    std::optional<UploadFileResult> upload;
    if (file) {
        upload = co_await uploadFrame(*file, page, detail);
        // The file goes on every path, a cancelled upload included.
        QFile::remove(*file);
        if (!isCurrentVideo(store, fid)) co_return std::nullopt;
        if (upload->status == UploadFileStatus::canceled) co_return upload;
        if (upload->isSuccess()) {
            // Set before the copy below is made, or the list sent to the server would lack the
            // picture's file id.
            page->fid = *upload->fid;
        } else {
            showStrongToast(upload->code == 64006 ? "网盘空间不足，无法插入截图" : "课件插入截图失败", false);
        }
    }
    toolkit::Json result{{"upload_result", upload && upload->isSuccess() ? "success" : "fail"}};
    if (upload && upload->code) result["error_code"] = *upload->code;
    courseStatEvent("ai_ppt_screenshot_result", result);
    CourseDetail withPage = detail.independentCopy();
    const auto saved = co_await requestCourseUpdate(std::move(withPage));
    if (!isCurrentVideo(store, fid) || !saved || !file) co_return std::nullopt;
    co_return upload;
}

AppThunk copyCoursewareNode(std::shared_ptr<CourseNode> node) {
    return [node = std::move(node)](AppStore&) { return runCopy(node); };
}

}  // namespace pelk
