#pragma once

#include <exception>
#include <memory>
#include <string>
#include <variant>

#include "pelk_video_paly/biz/courseware/course_data.h"
#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace pelk {

// What a courseware call answered: its record, or the failure it ended with.
template <class T>
using CourseAnswer = std::variant<T, std::exception_ptr>;

// The answer of a submit, retry or regeneration for the video `fid`: a task is kept and
// its result fetched; a failure goes to the result handling.
[[nodiscard]] toolkit::Task<void> handleCourseGenerateResult(AppStore& store, std::string fid,
                                                             CourseAnswer<CourseTask> answer);
// The one place where answers become panel states. `fromInit`: the first fetch when
// the tab opens, which never opens the purchase page.
[[nodiscard]] toolkit::Task<void> handleCouserResultData(AppStore& store, std::string fid,
                                                         CourseAnswer<CourseData> answer,
                                                         bool fromInit = false);
// Fetches the task's result and takes it in.
[[nodiscard]] toolkit::Task<void> fetchCourseResult(AppStore& store, std::string fid, std::string taskId,
                                                    bool fromInit = false);
// Arms the process's one generation poll for the gap the task of `data` asks for.
void checkStartPollCourseResult(AppStore& store);
void cancelCoursePolling();
bool isCoursePollingArmed();
// The load result, once per video: "ai_ppt_loading_result" with `extra` on top.
void checkStatCourseLoadResult(AppStore& store, const toolkit::Json& extra);
// Makes `next` the slice's courseware, keeping the export under way of the one it
// replaces (and with it that export's poll).
void adoptCourseData(AppStore& store, std::shared_ptr<CourseData> next);

}  // namespace pelk
