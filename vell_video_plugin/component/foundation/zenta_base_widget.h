#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vell_video_plugin/component/foundation/video_event_handler.h"
#include "vell_video_plugin/component/foundation/zenta_controller_register.h"
#include "vell_video_plugin/core/video_event_controller.h"

namespace vell {

class ZentaPlayerController;

// Base of every kit view: its own content, with its child views stacked above it
// over the whole area. The kit controls derive from it and override the hooks.
class ZentaBaseWidget : public QWidget {
    Q_OBJECT
public:
    explicit ZentaBaseWidget(QWidget* parent = nullptr);
    ~ZentaBaseWidget() override;

    std::string widgetId;
    bool isHidden = false;
    ZentaBaseWidget* superWidget = nullptr;
    std::vector<ZentaBaseWidget*> subWidgets;
    VideoEventHandler eventHandler;
    QPointer<ZentaPlayerController> controller;

    virtual bool needVideoEvent() const { return false; }

    // Shows or hides the view's own content, and that of every descendant.
    void setInternalVisible(bool visible);
    // Asks the view to rebuild: posts "refresh" on its own event handler. (QWidget
    // already has a layout(); this is the kit's.)
    void relayout();
    ZentaBaseWidget* getSubWidgetWithID(const std::string& id) const;

    // A child view is about to show or hide and asks its parent to make room: the
    // views of `ids` among the parent's children. Parents that host such a child react.
    virtual void subWidgetWillShow(ZentaBaseWidget* sub, const std::vector<std::string>& ids);
    virtual void subWidgetWillHidden(ZentaBaseWidget* sub, const std::vector<std::string>& ids);

    // Resolves the view against its player: observers, registry and event manager.
    void didChangeDependencies(ZentaPlayerController* player);
    std::shared_ptr<ZentaBaseController> getController();
    std::shared_ptr<ZentaBaseController> subController() const { return m_subController; }
    int buildCount() const { return m_buildCount; }

protected:
    // The view's own content; none by default.
    virtual QWidget* buildContent() { return nullptr; }
    virtual void videoEventListener(const VideoStateEvent&) {}
    virtual void onRegisterEvent() {}
    // Called after every build, the first included: the view brings its content up to
    // date with what it reads.
    virtual void onRebuild() {}
    QWidget* content() const { return m_content; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void unregisterFromPlayer();

    VideoEventCallback m_refresh;
    QWidget* m_content = nullptr;
    std::shared_ptr<ZentaBaseController> m_subController;
    QPointer<ZentaPlayerController> m_observed;
    std::optional<VideoObserverId> m_observerId;
    int m_buildCount = 0;
};

// Resolves a view and its descendants against their player, parents first, as the
// views of a tree resolve their dependencies top-down.
void resolveWidgetTree(ZentaBaseWidget* view, ZentaPlayerController* player);

// The first view of `id` among `views` and their descendants, depth first.
ZentaBaseWidget* findKitView(const std::vector<ZentaBaseWidget*>& views, const std::string& id);

}  // namespace vell
