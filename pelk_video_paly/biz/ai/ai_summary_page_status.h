#pragma once

namespace pelk {

// What the AI summary tab shows.
enum class AISummaryPageStatus {
    idle,            // no entry check yet for this video
    dataRequesting,  // the check runs because the user opened the tab
    generating,
    notSupport,
    notSubmit,  // no task yet, or the service agreement is not accepted
    err,
    success,
    countLimit,
    paying,  // the purchase page was opened from the purchase guide
};

}  // namespace pelk
