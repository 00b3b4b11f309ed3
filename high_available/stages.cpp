#include "high_available/stages.h"

#include "high_available/performance.h"

namespace ha {

BaseRecorder::BaseRecorder(std::vector<std::type_index> subscribedEventList)
    : m_events(std::move(subscribedEventList)) {
    Performance::instance().eventCenter().subscribe(this, m_events);
}

BaseProcessor::BaseProcessor(std::vector<std::type_index> subscribedDataList)
    : m_types(std::move(subscribedDataList)) {
    Performance::instance().dataCenter().registerProcessor(this, m_types);
}

BaseUploader::BaseUploader(std::vector<std::type_index> uploadDataTypes)
    : m_types(std::move(uploadDataTypes)) {
    Performance::instance().dataCenter().registerUploader(this, m_types);
}

// The monitor outlives the uploaders of a running app; in tests one may go first.
BaseUploader::~BaseUploader() {
    if (Performance::exists()) Performance::instance().dataCenter().unregisterUploader(this);
}

}  // namespace ha
