/*
 * Keeps the page stack and announces its changes through Performance as lifecycle events. Pages
 * live in navigators, and the lookups and pop use only the last navigator, while positions count
 * pages across all of them. The order of announcing and changing the stack matters, because a
 * subscriber that asks for the current page gets whatever is on top at that moment.
 */
#include "high_available/page_info.h"

#include <atomic>

#include "high_available/events.h"
#include "high_available/performance.h"
#include "toolkit/time/clock.h"

namespace ha {
namespace {
// Counting starts at 1, so 0 is never a page's id.
std::uint64_t nextFrameId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

PageInfoData::PageInfoData(std::string identifier_, std::string name_)
    : identifier(std::move(identifier_)), name(std::move(name_)), frameId(nextFrameId()) {}

std::shared_ptr<PageInfoData> makeDefaultPage() {
    return std::make_shared<PageInfoData>(std::to_string(toolkit::Clock::nowMs()), "default");
}

std::shared_ptr<PageInfoData> PageInfoCenter::getCurPageInfo() const {
    if (m_navigators.empty() || m_navigators.back().pages.empty()) return nullptr;
    return m_navigators.back().pages.back();
}

// The page directly below the top, not the one shown before it in time; null with fewer than two
// pages.
std::shared_ptr<PageInfoData> PageInfoCenter::getLastPageInfo() const {
    if (m_navigators.empty()) return nullptr;
    const auto& pages = m_navigators.back().pages;
    if (pages.size() < 2) return nullptr;
    return pages[pages.size() - 2];
}

int PageInfoCenter::getCurPageCount() const {
    std::size_t count = 0;
    for (const auto& navigator : m_navigators) count += navigator.pages.size();
    return static_cast<int>(count);
}

void PageInfoCenter::announce() {
    Performance::instance().pushEvent(std::make_shared<PageLifecycleEvent>());
}

void PageInfoCenter::push(std::shared_ptr<PageInfoData> page) {
    if (m_navigators.empty()) m_navigators.push_back({"default", {}});
    if (!page) page = makeDefaultPage();
    // Set before the page is added, hence the + 1: a third page on top of two gets 3.
    page->position = getCurPageCount() + 1;
    if (page->identifier.empty()) page->identifier = std::to_string(toolkit::Clock::nowMs());
    // The first announcement still finds the old page on top and is skipped on an empty stack; the
    // two after the append find the new one.
    if (getCurPageInfo()) announce();
    m_navigators.back().pages.push_back(std::move(page));
    announce();
    announce();
}

std::shared_ptr<PageInfoData> PageInfoCenter::pop() {
    auto current = getCurPageInfo();
    if (!current) return nullptr;
    // Mirror of push: two announcements while the leaving page is still on top, then one for the
    // page uncovered, if there is one. The returned pointer keeps the popped page alive for the
    // caller.
    announce();
    announce();
    m_navigators.back().pages.pop_back();
    if (getCurPageInfo()) announce();
    return current;
}

}  // namespace ha
