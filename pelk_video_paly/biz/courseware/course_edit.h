#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pelk_video_paly/apis/file_upload.h"
#include "pelk_video_paly/biz/courseware/course_node.h"
#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Editing a generated courseware. The server keeps the page list with a version; every
// change goes as the whole list with the version it is based on, one change at a time
// (`isEditing`). Each flow takes the video's file id at its start and changes nothing
// once the window has moved on to another video.

// Whether the courseware on screen is the server's latest; a newer one on the server
// replaces it on screen first.
[[nodiscard]] toolkit::Task<bool> checkCourseLatestVersion(AppStore& store, std::string fid);
AppThunk deleteCoursewareNode(std::shared_ptr<CourseNode> node);
// Inserts the playing frame as a page.
AppThunk insertCourseFrame();
// The upload result of the inserted frame once the list with it was saved; nothing when
// no frame was written or the list was not saved.
[[nodiscard]] toolkit::Task<std::optional<UploadFileResult>> insertCurrentVideoFrame(AppStore& store,
                                                                                     std::string fid);
// Puts a page's image on the clipboard.
AppThunk copyCoursewareNode(std::shared_ptr<CourseNode> node);

}  // namespace pelk
