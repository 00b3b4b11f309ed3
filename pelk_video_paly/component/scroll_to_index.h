#pragma once

#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/ui/tween.h"

namespace pelk {

class ScrollToIndex;

// Marks the outermost view of an item's row, so that the list can find the row again.
class GlobalKey {
public:
    void attach(QWidget* row) { m_row = row; }
    QWidget* row() const { return m_row; }

private:
    QPointer<QWidget> m_row;
};

// The base of every item of a `ScrollToIndex` list.
struct ScrollToIndexBaseObject {
    std::shared_ptr<GlobalKey> globalKey = std::make_shared<GlobalKey>();
    virtual ~ScrollToIndexBaseObject() = default;
};

// Scrolls the list it is bound to; the list binds itself when it starts and when it is
// given another controller.
class ScrollToIndexController {
public:
    // Brings the row of item `index` to the top of the list.
    void to(int index);
    // Forgets the list; its owner calls this when it goes away.
    void dispose() { m_view = nullptr; }
    ScrollToIndex* view() const { return m_view; }

private:
    friend class ScrollToIndex;
    QPointer<ScrollToIndex> m_view;
};

// A vertical list of rows 48 px high, each built by `itemBuilder`, that scrolls a given
// item's row to its top on request (in 500 ms, linear).
class ScrollToIndex : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;
    static constexpr std::int64_t kScrollMs = 500;

    using ItemBuilder = std::function<QWidget*(int index)>;

    ScrollToIndex(std::vector<std::shared_ptr<ScrollToIndexBaseObject>> items, ItemBuilder itemBuilder,
                  ScrollToIndexController* controller, QWidget* parent = nullptr);

    // Builds the rows again, binding `controller` when it is another one.
    void rebuild(std::vector<std::shared_ptr<ScrollToIndexBaseObject>> items,
                 ScrollToIndexController* controller);
    void scrollToIndex(int index);
    // Where a running scroll ends, or the current offset.
    int targetOffset() const { return m_to; }

private:
    void buildRows();

    std::vector<std::shared_ptr<ScrollToIndexBaseObject>> m_items;
    ItemBuilder m_itemBuilder;
    ScrollToIndexController* m_controller = nullptr;
    toolkit::Tween m_scroll{this, kScrollMs};
    int m_from = 0;
    int m_to = 0;
};

}  // namespace pelk
