#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "high_available/base_data.h"

namespace ha {

// One page of the page stack. Shared: upload data keeps the page it belongs to after
// the page has left the stack.
struct PageInfoData : BaseData {
    PageInfoData(std::string identifier, std::string name);

    std::string identifier;
    std::string name;
    // 1-based over the whole page stack; 0 until pushed.
    int position = 0;
    std::int64_t duration = 0;
    // Stable for the page's lifetime and never reused in the process.
    std::uint64_t frameId;
};

struct NavigatorInfoData {
    std::string name;
    std::vector<std::shared_ptr<PageInfoData>> pages;
};

// A page record for when nobody names one: now as its identifier.
std::shared_ptr<PageInfoData> makeDefaultPage();

class PageInfoCenter {
public:
    std::shared_ptr<PageInfoData> getCurPageInfo() const;
    std::shared_ptr<PageInfoData> getLastPageInfo() const;
    int getCurPageCount() const;

    void push(std::shared_ptr<PageInfoData> page);
    std::shared_ptr<PageInfoData> pop();

private:
    static void announce();
    std::vector<NavigatorInfoData> m_navigators;
};

}  // namespace ha
