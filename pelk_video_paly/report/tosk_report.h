#pragma once

#include <optional>
#include <string>

namespace pelk {

// The launch funnel: each step goes to the shell's analytics as the event
// "platform_pc_kestel" with the time since the window's launch.
class ToskReport {
public:
    static ToskReport& instance();
    // The start moment is the launch argument "t0"; without a readable one the time
    // since launch is left out of the funnel steps.
    ToskReport();

    void winExhibitReport();
    void dataInitReport();
    void apiBeforeReport(const std::optional<std::string>& fileId,
                         const std::optional<std::string>& localPath);
    void apiInitReport();
    void closeWinReport();
    // Throws toolkit::FormatError for a text that is not a number.
    void setInitTime(const std::string& text);
    void initialization();

    // The launch moment in epoch milliseconds; the video-change request sets it directly.
    std::optional<double> t0;

private:
    void send(const char* action, bool withWindowTime = false) const;

    double m_createdAt;
};

inline ToskReport& toskReport() {
    return ToskReport::instance();
}

}  // namespace pelk
