#pragma once

#include <memory>
#include <string>
#include <vector>

#include "high_available/performance.h"
#include "high_available/stages.h"
#include "high_available/upload_data.h"
#include "toolkit/async/event_loop.h"

namespace testenv {

// Keeps the business records that reach the monitor's uploaders.
struct CustomRecords : ha::BaseUploader {
    CustomRecords() : ha::BaseUploader({typeid(ha::CustomUploadData)}) {}
    void upload(const std::shared_ptr<ha::BaseUploadData>& item) override {
        records.push_back(static_cast<const ha::CustomUploadData&>(*item));
    }
    std::vector<ha::CustomUploadData> records;
};

// The business records that reach the monitor, with the monitor started.
struct MonitorRecords {
    bool monitorUp = (ha::Performance::instance().init({}), true);
    CustomRecords records;

    std::vector<ha::CustomUploadData> named(const std::string& message) {
        toolkit::drainPosted();
        std::vector<ha::CustomUploadData> out;
        for (const auto& record : records.records)
            if (record.message == message) out.push_back(record);
        return out;
    }
};

}  // namespace testenv
