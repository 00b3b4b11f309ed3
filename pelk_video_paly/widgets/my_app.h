#pragma once

#include <QWidget>

#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/widgets/brel_route_observer.h"

namespace pelk {

// The root view and the player's native window: it shows the audio window or the
// video window, chosen once from the launch arguments; a window never changes kind.
class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(AppStore& store, QWidget* parent = nullptr);
    ~MyApp() override;

    AppStore& appStore() const { return *m_store; }

private:
    AppStore* m_store;
    BrelRouteObserver m_routeObserver;
};

}  // namespace pelk
