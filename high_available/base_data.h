#pragma once

#include <cstdint>
#include <memory>

namespace ha {

struct PageInfoData;

// A data item of the monitor; the data center keys its history by the exact type.
struct BaseData {
    virtual ~BaseData() = default;
};

// Data that leaves the process. It belongs to the page its producer gives, else to
// the current page, else to a page made for it.
struct BaseUploadData : BaseData {
    explicit BaseUploadData(std::shared_ptr<PageInfoData> page = nullptr);

    std::int64_t creationTime;
    std::shared_ptr<PageInfoData> page;
};

}  // namespace ha
