#pragma once

#include <QTextLayout>
#include <QWidget>
#include <functional>
#include <optional>

#include "pelk_video_paly/biz/subtitle/video_subtitle_state.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "pelk_video_paly/utils/window_event_observer.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

struct AppState;

// The subtitle line the engine renders for the play position, drawn in a translucent
// box near the bottom of the video. The engine parses and times the subtitles; this
// view only shows its latest text, at the size the store's size key and the window
// give. It never takes the pointer, so the video under it keeps its clicks and hover.
class SubtitleRender : public QWidget, public VideoManagerEventObserver, public WindowEventObserver {
    Q_OBJECT
public:
    static constexpr int kSideMargin = 20;
    static constexpr int kBottomMargin = 80;
    static constexpr int kHorizontalInset = 20;
    static constexpr int kVerticalInset = 10;
    static constexpr double kRadius = 10;
    static constexpr QRgb kBoxColor = 0x4C000000;

    // What a build reads of the store.
    struct VM {
        std::int64_t subtitleIndex = -1;
        std::string subtitleFontSize;
        bool large = false;
        bool bilingual = false;
        bool operator==(const VM&) const = default;
    };
    static VM viewModelOf(const AppState& state);

    explicit SubtitleRender(QWidget* parent = nullptr);
    ~SubtitleRender() override;

    void onDidRenderSubtitle(const std::string& text) override;
    void onWindowResized(bool isPip, QSize size) override;

    // The text kept for the next build, and what the last build shows.
    const std::optional<QString>& text() const { return m_text; }
    bool isShowing() const { return !m_shown.isEmpty(); }
    QString shownText() const { return m_shown; }
    // The box of the line in this widget, empty while nothing shows.
    QRect boxRect() const { return m_box; }
    double fontSize() const { return m_previousSize; }
    int buildCount() const { return m_builds; }
    // Called at the end of each paint that drew a line, with its text (measurements).
    void onPainted(std::function<void(const QString&)> handler) { m_onPainted = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void layoutLine();

    std::optional<QString> m_text;
    double m_previousSize = 0;
    QString m_shown;
    QTextLayout m_layout;
    QRect m_box;
    int m_builds = 0;
    std::function<void(const QString&)> m_onPainted;
    toolkit::StoreConnector<VM> m_store{this};
    EventBus::Registration m_onInit;
};

}  // namespace pelk
