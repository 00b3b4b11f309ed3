#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "high_available/base_data.h"
#include "high_available/event_center.h"

namespace ha {

// Turns events into data. Subscribes itself to its event types when constructed.
class BaseRecorder : public EventSubscriber {
public:
    explicit BaseRecorder(std::vector<std::type_index> subscribedEventList);
    const std::vector<std::type_index>& subscribedEventList() const { return m_events; }

private:
    std::vector<std::type_index> m_events;
};

// Turns data into further data. Registers itself for its data types when constructed.
class BaseProcessor {
public:
    explicit BaseProcessor(std::vector<std::type_index> subscribedDataList);
    virtual ~BaseProcessor() = default;
    BaseProcessor(const BaseProcessor&) = delete;
    BaseProcessor& operator=(const BaseProcessor&) = delete;

    const std::vector<std::type_index>& subscribedDataList() const { return m_types; }
    virtual void process(const std::shared_ptr<BaseData>& item) = 0;

private:
    std::vector<std::type_index> m_types;
};

// Sends upload data out. Registers itself for its upload data types when constructed.
class BaseUploader {
public:
    explicit BaseUploader(std::vector<std::type_index> uploadDataTypes);
    virtual ~BaseUploader();
    BaseUploader(const BaseUploader&) = delete;
    BaseUploader& operator=(const BaseUploader&) = delete;

    virtual void upload(const std::shared_ptr<BaseUploadData>& item) = 0;

private:
    std::vector<std::type_index> m_types;
};

}  // namespace ha
