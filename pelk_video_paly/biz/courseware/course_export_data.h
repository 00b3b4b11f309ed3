#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pelk_video_paly/biz/courseware/course_task.h"
#include "toolkit/json/json.h"
#include "toolkit/time/clock.h"

namespace pelk {

// A format the courseware can be exported as.
struct CourseExportOption {
    enum class ExportType { pdf, doc, ppt };
    ExportType type = ExportType::pdf;

    // "PDF", "PPT", "Word": the menu's text.
    const char* showName() const;
    // The export request's "type".
    int requestType() const;
    // The file's extension: the type's own name.
    const char* extension() const;
    // "pdf", "ppt", "word": the statistics' export_format.
    std::string statName() const;

    bool operator==(const CourseExportOption&) const = default;
};

// One export task of the courseware, as an export or export-result call answered it.
struct CourseExportData {
    std::string videoFid;
    CourseExportOption exportOption;
    std::string fid;   // the exported file, once the task succeeded
    std::string pfid;  // the folder holding it
    std::int64_t code = 0;
    std::string msg;
    std::optional<CourseTask> task;
    // The pending poll of this export; cancelled with it.
    std::shared_ptr<toolkit::ScopedTimer> timer;
    std::int64_t startTime = 0;  // epoch ms of the request; 0 until set

    // From a reply {code, msg, data}.
    static CourseExportData fromReply(const toolkit::Json& body, std::string videoFid,
                                      CourseExportOption option);

    std::string taskId() const { return task ? task->taskId : std::string(); }
    bool success() const { return task && task->status == 2; }
    bool finish() const { return !task || task->status != 1; }
    void cancelPoll() const {
        if (timer) timer->cancel();
    }
};

}  // namespace pelk
