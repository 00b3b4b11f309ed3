#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "pelk_video_paly/utils/window_event_observer.h"
#include "toolkit/store/store_connector.h"
#include "toolkit/time/clock.h"

class QScrollArea;

namespace pelk {

class ChoiceList;
class CustomizeSpeed;
class Popover;

// The speeds of the list, the custom entry last.
inline constexpr std::array<const char*, 9> speedList = {"0.8", "1.0", "1.2", "1.5",   "2.0",
                                                         "2.5", "3.0", "5.0", "自定义"};
inline constexpr int kCustomSpeedIndex = 8;
// The first row whose speed equals `speed`; the custom row when none does.
int findSelectedSpeedIndex(double speed);
// A speed as the label and the rows write it: 1.5, 2.0, 0.8.
QString speedDecimalText(double speed);

// The speed control of the control bar: the current speed as a label ("倍速" at 1.0)
// whose hover opens the list of speeds; the list's last row opens the custom speed
// panel instead. What it shows comes back from the store.
class Speed : public QWidget, public VideoManagerEventObserver, public WindowEventObserver {
    Q_OBJECT
public:
    static constexpr int kWidth = 46;
    static constexpr int kHeight = 32;
    static constexpr int kRowHeight = 40;
    static constexpr int kListWidth = 100;
    static constexpr int kListMaxHeight = 368;
    static constexpr int kListWindowMargin = 164;
    static constexpr std::int64_t kReturnMs = 3000;

    explicit Speed(QWidget* parent = nullptr);
    ~Speed() override;

    QString label() const { return m_label; }
    int selectedIndex() const { return m_selected; }
    Popover* listPopover() const { return m_list; }
    Popover* customPopover() const { return m_custom; }
    // The list panel's height in a window of `windowHeight`.
    static int listHeight(int windowHeight);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

    void onWillPlayVideo(const MediaSource& source, VideoFromType from) override;
    void onWindowResized(bool isPip, QSize size) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QWidget* buildList();
    void fillList(QWidget& panel) const;
    QWidget* buildCustom();
    void handleSpeed(int index);
    void handleCustomizeSpeed();
    void handleClickExit();
    void handleEnterSpeed();
    void handleExitSpeed();
    double speed() const;

    bool m_listVisible = false;
    bool m_customVisible = false;
    int m_selected = 1;
    QString m_label;
    toolkit::ScopedTimer m_returnTimer;
    QWidget* m_customAnchor;
    Popover* m_list;
    Popover* m_custom;
    toolkit::StoreConnector<double> m_store{this};
};

}  // namespace pelk
