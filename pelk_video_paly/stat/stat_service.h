#pragma once

#include <memory>
#include <optional>

#include "pelk_video_paly/stat/stat.h"
#include "toolkit/json/json.h"

namespace pelk {

// The common parameters every record of a service carries.
class StatPublicParamsType {
public:
    virtual ~StatPublicParamsType() = default;
    virtual toolkit::Json json() const = 0;
};

class VideoStatPublicParams : public StatPublicParamsType {
public:
    VideoStatPublicParams(int bType, int bStype, int bModule)
        : m_bType(bType), m_bStype(bStype), m_bModule(bModule) {}
    toolkit::Json json() const override;

private:
    int m_bType;
    int m_bStype;
    int m_bModule;
};

// Reports statistic records to the shell with the service's common parameters.
class StatService {
public:
    explicit StatService(std::shared_ptr<const StatPublicParamsType> params) : m_params(std::move(params)) {}

    // The data map is the common parameters, then `bizArgs`, then "c" and "d"; a later
    // key replaces an earlier one, so nothing overrides "c" and "d".
    void report(const Stat& stat, const std::optional<toolkit::Json>& bizArgs = std::nullopt) const;

private:
    std::shared_ptr<const StatPublicParamsType> m_params;
};

// The video player's service: "b_type" 3, "b_stype" 301, "b_module" 8.
const StatService& videoStat();

}  // namespace pelk
