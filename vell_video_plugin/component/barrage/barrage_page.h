#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "toolkit/time/clock.h"
#include "vell_video_plugin/component/barrage/barrage_controller.h"

namespace vell {

class BarrageLayer;

// The danmaku layer of an extension view: follows its controller's events with no
// player binding and no turn-taking.
class BarragePage : public QWidget {
    Q_OBJECT
public:
    explicit BarragePage(std::shared_ptr<BarrageController> controller, QWidget* parent = nullptr);
    ~BarragePage() override;

    // Built again over another controller: follows that one's events instead.
    void setController(std::shared_ptr<BarrageController> controller);
    // Taken out of view: holds its events back, or, when already holding them, hands
    // them over half a second later.
    void deactivate();
    BarrageLayer* layer() const { return m_layer; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    BarrageLayer* m_layer = nullptr;
    toolkit::ScopedTimer m_resume;
};

// The extension view that shows a player's danmaku page.
class InnerBarrageWidget : public QWidget {
    Q_OBJECT
public:
    explicit InnerBarrageWidget(std::shared_ptr<BarrageController> controller, QWidget* parent = nullptr);
    BarragePage* page() const { return m_page; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BarragePage* m_page;
};

// The danmaku settings, shown only once asked for; there are none to show yet.
class BarrageSettingWrapper : public QWidget {
    Q_OBJECT
public:
    explicit BarrageSettingWrapper(std::shared_ptr<BarrageController> controller, QWidget* parent = nullptr);

    bool isPanelVisible() const { return m_visible; }
    void setPanelVisible(bool visible);
    const std::shared_ptr<BarrageController>& barrageController() const { return m_controller; }

private:
    std::shared_ptr<BarrageController> m_controller;
    bool m_visible = false;
};

// The extension view that holds the danmaku settings.
class BarrageSettingPanel : public QWidget {
    Q_OBJECT
public:
    explicit BarrageSettingPanel(std::shared_ptr<BarrageController> controller, QWidget* parent = nullptr);
    BarrageSettingWrapper* wrapper() const { return m_wrapper; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BarrageSettingWrapper* m_wrapper;
};

}  // namespace vell
