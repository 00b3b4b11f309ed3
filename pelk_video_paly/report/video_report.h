#pragma once

#include <any>
#include <optional>
#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// Playback indicators from launch to the first frame, as business monitoring records.
// Times are epoch milliseconds of CommonUtil::currentTimeMillis.
class VideoReportBase {
public:
    static VideoReportBase& instance();
    // The start moment is the launch argument "t0"; without a readable one, the costs
    // measured from it are left out.
    VideoReportBase();

    void initialization();
    void apiReportPre(const std::optional<std::string>& fileId, const std::optional<std::string>& localPath);
    void apiFinishReport();
    void toggleImageQualityReportPre(const std::optional<std::string>& quality);
    void reportKestelStatInfo(const toolkit::Json& stat);

    // When the first frame of the current video was shown.
    double t3 = 0;

private:
    void onFirstFrame();
    void onError(const std::any& data);

    std::optional<double> m_startMoment;
    double m_requestStart = 0;
    double m_qualitySwitchStart = 0;
    double m_requestEnd = 0;
    bool m_first = true;
    bool m_switchingQuality = false;
    std::string m_targetQuality;
};

inline VideoReportBase& videoReport() {
    return VideoReportBase::instance();
}

}  // namespace pelk
