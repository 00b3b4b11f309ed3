#pragma once

#include <QUrl>
#include <functional>
#include <string>

namespace pelk {

// What the note panel gives the web view that shows its page, and hears back from it.
struct NoteWebviewInputs {
    QUrl url;
    // The page started loading (the script-channel engines only).
    std::function<void()> onWebStarted;
    std::function<void()> onPageFinished;
    // Loading failed; `network` tells a missing connection from other failures.
    std::function<void(bool network)> onPageError;
    std::function<void()> onWebCrash;
    // An engine statistic (the Windows engines only).
    std::function<void(const std::string& name, const std::string& message)> onWebStatistic;
    // The note page said it finished rendering the note.
    std::function<void()> onBusinessPageFinished;
};

}  // namespace pelk
