#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brel_uploader/brel_settings.h"
#include "brel_uploader/resource_judger.h"
#include "high_available/stages.h"
#include "high_available/upload_data.h"
#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace brel {

// The one way monitoring data leaves the process: each upload data item becomes a
// flat text record of one log type, sent to the native monitoring SDK. Records wait
// in a bounded queue until the SDK has answered its initialisation.
class BrelUploader : public ha::BaseUploader {
public:
    static constexpr const char* kChannel = "trov.flutter.io/appMonitor";
    static constexpr const char* kSdkVersion = "2.0.13";
    static constexpr std::int64_t kErrorRepeatIntervalMs = 5 * 1000;
    // Enough for a long start-up; past it the oldest records go.
    static constexpr std::size_t kQueueLimit = 1000;

    // Starts the SDK's initialisation without waiting for it.
    BrelUploader(toolkit::Json commonParams, std::string engineVersion, std::string clientVersion,
                 std::string release, std::optional<std::string> userId,
                 BrelSettings settings = BrelSettings::fromEnvironment());
    ~BrelUploader() override;

    // Runs once; a second call does nothing.
    [[nodiscard]] toolkit::Task<void> init();
    void upload(const std::shared_ptr<ha::BaseUploadData>& item) override;

    bool initialised() const { return m_initialised; }
    std::size_t queuedRecords() const { return m_queue.size(); }
    std::size_t droppedRecords() const { return m_dropped; }
    void setResourceJudger(ResourceJudger judger) { m_resourceJudger = std::move(judger); }

private:
    struct BrelRecord {
        std::shared_ptr<ha::BaseUploadData> data;
        std::string logType;
        toolkit::Json map;
    };

    void uploadException(const ha::ExceptionUploadData& item,
                         const std::shared_ptr<ha::BaseUploadData>& data);
    void uploadRequest(const ha::RequestUploadData& item, const std::shared_ptr<ha::BaseUploadData>& data);
    void uploadCustom(const ha::CustomUploadData& item, const std::shared_ptr<ha::BaseUploadData>& data);
    void send(const std::shared_ptr<ha::BaseUploadData>& data, const char* logType, toolkit::Json map);
    void deliver(const BrelRecord& record) const;
    void addCommonKeys(const ha::BaseUploadData& data, toolkit::Json& map) const;

    toolkit::Json m_commonParams;
    std::string m_engineVersion;
    std::string m_clientVersion;
    std::string m_release;
    std::string m_userId;
    BrelSettings m_settings;
    ResourceJudger m_resourceJudger = brelDefaultResourceJudger;
    bool m_initStarted = false;
    bool m_initialised = false;
    std::deque<BrelRecord> m_queue;
    std::size_t m_dropped = 0;
    std::map<std::string, std::int64_t> m_errorHistory;
    std::vector<double> m_frameRates;
    // Lets a pending initialisation see that the uploader is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace brel
