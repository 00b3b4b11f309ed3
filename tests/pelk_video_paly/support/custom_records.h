#pragma once

#include <memory>
#include <vector>

#include "high_available/stages.h"
#include "high_available/upload_data.h"

namespace testenv {

// Keeps the business records that reach the monitor's uploaders.
struct CustomRecords : ha::BaseUploader {
    CustomRecords() : ha::BaseUploader({typeid(ha::CustomUploadData)}) {}
    void upload(const std::shared_ptr<ha::BaseUploadData>& item) override {
        records.push_back(static_cast<const ha::CustomUploadData&>(*item));
    }
    std::vector<ha::CustomUploadData> records;
};

}  // namespace testenv
