#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "high_available/base_data.h"
#include "high_available/events.h"

namespace ha {

// Scroll positions by scrollable identity number.
using ScrollOffsets = std::map<std::int64_t, double>;

struct PageUpdateData : BaseUploadData {
    using BaseUploadData::BaseUploadData;
};

struct ExceptionUploadData : BaseUploadData {
    ExceptionUploadData(std::string message_, std::string stack_, std::string type_,
                        std::shared_ptr<PageInfoData> page_ = nullptr)
        : BaseUploadData(std::move(page_)),
          message(std::move(message_)),
          stack(std::move(stack_)),
          type(std::move(type_)) {}
    std::string message;
    std::string stack;
    std::string type;
};

struct PageTimeLineUploadData : BaseUploadData {
    using BaseUploadData::BaseUploadData;
    // Time points by name ("fp", "fcp", "tti"), in milliseconds.
    std::map<std::string, std::int64_t> timePoints;
    bool firstStart = false;
};

struct FrameFpsUploadData : BaseUploadData {
    using BaseUploadData::BaseUploadData;
    double fps = 0;
    bool scrolling = false;
};

struct ScrollUploadData : BaseUploadData {
    using BaseUploadData::BaseUploadData;
    std::int64_t scrollTimeMs = 0;
    std::int64_t jankTimeMs = 0;
};

struct JankUploadData : BaseUploadData {
    using BaseUploadData::BaseUploadData;
    double fps = 0;
    std::optional<ScrollOffsets> startOffsets;
    std::optional<ScrollOffsets> endOffsets;
};

struct RequestUploadData : BaseUploadData {
    using BaseUploadData::BaseUploadData;
    std::string url;
    std::string method;
    std::string message;
    // -1 when the request could not be opened.
    int status = -1;
    std::int64_t durationMs = 0;
    // Absent when the request could not be opened.
    std::optional<std::map<std::string, std::string>> headers;
};

struct BlankUploadData : BaseUploadData {
    using BaseUploadData::BaseUploadData;
};

struct FpsUploadData : BaseUploadData {
    using BaseUploadData::BaseUploadData;
};

// The three below carry nothing but their page; no uploader takes them.
struct FrameFpsNewUploadData : BaseUploadData {
    using BaseUploadData::BaseUploadData;
};

struct FrameBucketUploadData : BaseUploadData {
    using BaseUploadData::BaseUploadData;
};

struct PageTimeStampPointUploadData : BaseUploadData {
    PageTimeStampPointUploadData(std::int64_t momentMs_, std::shared_ptr<PageInfoData> page_)
        : BaseUploadData(std::move(page_)), momentMs(momentMs_) {}
    std::int64_t momentMs;
};

// One time point of a page ("fp", "fcp", "tti"): milliseconds from the page's start.
struct PageTimePointUploadData : BaseUploadData {
    PageTimePointUploadData(std::string name_, std::int64_t valueMs_, std::shared_ptr<PageInfoData> page_)
        : BaseUploadData(std::move(page_)), name(std::move(name_)), valueMs(valueMs_) {}
    std::string name;
    std::int64_t valueMs;
    std::string text() const { return std::to_string(valueMs); }
};

// A business record of the app, as the facade reported it.
struct CustomUploadData : BaseUploadData {
    explicit CustomUploadData(const CustomEvent& event)
        : message(event.message),
          category(event.category),
          cost(event.cost),
          success(event.success),
          dimensions(event.dimensions),
          data(event.data) {}
    std::string message;
    int category;
    std::optional<double> cost;
    bool success;
    CustomDimensions dimensions;
    std::optional<CustomValues> data;
};

}  // namespace ha
