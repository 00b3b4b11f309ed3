/*
 * Draws the current playback speed as a label and runs two pop-ups, a list of preset speeds and a
 * panel for a custom one. Two flags say which pop-up should be open; handlers change the flags and
 * call rebuild, which derives label, row and panel contents from the stored speed and then applies
 * both flags. Choosing a preset goes to the video manager, and the stored speed drives what is
 * shown. While the pointer is on a pop-up the idle tracker is held, and leaving resumes it. The
 * widget also observes the video manager and the window, so it must unregister before it dies.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/speed.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "pelk_video_paly/component/choice_list.h"
#include "pelk_video_paly/component/frosted_glass.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/utils/window_service.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/customize_speed.h"

namespace pelk {
namespace {

constexpr double kSpeedPanelRadius = 14;
constexpr int kSpeedListSidePadding = 4;
constexpr int kSpeedCustomRowExtra = 4;
constexpr double kSpeedListOffset = -24;
constexpr double kSpeedListGap = 40;
constexpr double kSpeedCustomOffset = -158;
constexpr double kSpeedCustomGap = 8;

// The list panel: the rows in a scroll area on the frosted panel.
class SpeedListPanel : public FrostedGlass {
public:
    SpeedListPanel(int height, QWidget* parent = nullptr)
        : FrostedGlass(kSpeedPanelRadius, parent),
          rows(new ChoiceList(ChoiceListStyle{.rowHeight = Speed::kRowHeight, .box = QRect(2, 8, 88, 32)})),
          scroll(new QScrollArea(this)) {
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The viewport and the style sheet are made transparent so that the frosted panel shows
        // behind the rows.
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setStyleSheet("background: transparent");
        // The scroll area takes ownership of the rows, which is why they are created without a
        // parent.
        scroll->setWidget(rows);
        setPanelHeight(height);
    }

    void setPanelHeight(int height) {
        setFixedSize(Speed::kListWidth, height);
        // The side padding is taken off twice: a width of 100 leaves 92 for the scroll area.
        scroll->setGeometry(kSpeedListSidePadding, 0, Speed::kListWidth - 2 * kSpeedListSidePadding, height);
    }

    ChoiceList* rows;
    QScrollArea* scroll;
};

// Gives null when there is no popover, or when its content is missing or of another type, so
// callers test the result before using it.
SpeedListPanel* listPanel(Popover* popover) {
    return popover ? dynamic_cast<SpeedListPanel*>(popover->content()) : nullptr;
}

}  // namespace

// The comparison is exact: 1.5 matches the parsed text "1.5" and gives 3, while 1.25 matches none
// and gives 8. The loop stops before the last entry, whose text is not a number.
int findSelectedSpeedIndex(double speed) {
    for (int i = 0; i < kCustomSpeedIndex; ++i)
        if (QString(speedList[static_cast<std::size_t>(i)]).toDouble() == speed) return i;
    return kCustomSpeedIndex;
}

QString speedDecimalText(double speed) {
    // QString::number drops a trailing zero, so 2.0 arrives as "2" and gets its ".0" back, while
    // 1.25 stays as it is. Text in exponent form is left alone, since a suffix would garble it.
    QString text = QString::number(speed);
    if (!text.contains('.') && !text.contains('e')) text += ".0";
    return text;
}

Speed::Speed(QWidget* parent)
    : QWidget(parent),
      m_customAnchor(new QWidget(this)),
      m_list(new Popover(
          this, kSpeedListOffset, kSpeedListGap, [this] { return buildList(); },
          Qt::AlignBottom | Qt::AlignHCenter)),
      m_custom(new Popover(
          m_customAnchor, kSpeedCustomOffset, kSpeedCustomGap, [this] { return buildCustom(); },
          Qt::AlignCenter)) {
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    // The custom panel hangs from an empty box at the control's top-left corner.
    m_customAnchor->setGeometry(0, 0, 0, 0);
    m_customAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_list->onExit([this] { handleExitSpeed(); });
    m_list->onContentEnter([this] { handleEnterSpeed(); });
    m_custom->onEnter([] { useIdle().holdOn(); });
    // Clearing the flag keeps the next rebuild from opening the custom panel again.
    m_custom->onExit([this] {
        m_customVisible = false;
        useIdle().onEvent();
    });
    videoManager().addObserver(this);
    windowService().addObserver(this);
    m_store.connect(
        store(), [](const AppState& state) { return state.video.speed; },
        [this](const double&) { rebuild(); }, toolkit::Rebuild::always);
}

// Both registrations hold a plain pointer to this widget, so they have to end with it.
Speed::~Speed() {
    videoManager().removeObserver(this);
    windowService().removeObserver(this);
}

double Speed::speed() const {
    return store().state().video.speed;
}

// The list leaves a margin in the window and stops growing at its maximum: a window of 480 gives
// 316, one of 600 would give 436 and is cut to 368.
int Speed::listHeight(int windowHeight) {
    return std::min(windowHeight - kListWindowMargin, kListMaxHeight);
}

// The selected row is worked out first because fillList reads it. It is derived from the stored
// speed and replaces whatever m_selected held. Panels that exist are refreshed in place; one built
// later takes the same values in buildList or buildCustom.
void Speed::rebuild() {
    const double current = speed();
    m_selected = findSelectedSpeedIndex(current);
    m_label = current == 1.0 ? QString::fromUtf8("倍速") : speedDecimalText(current) + "x";
    if (auto* panel = listPanel(m_list)) fillList(*panel);
    if (auto* custom = dynamic_cast<CustomizeSpeed*>(m_custom->content())) custom->setSpeed(current);
    m_list->applyVisible(m_listVisible);
    m_custom->applyVisible(m_customVisible);
    update();
}

// The content must be a SpeedListPanel, as the cast is unchecked. The parameter is a plain QWidget
// because the panel type is local to this source.
void Speed::fillList(QWidget& content) const {
    auto& panel = static_cast<SpeedListPanel&>(content);
    const double current = speed();
    std::vector<ChoiceRow> rows;
    for (int i = 0; i < static_cast<int>(speedList.size()); ++i) {
        ChoiceRow row;
        row.selected = i == m_selected;
        if (i == kCustomSpeedIndex) {
            row.text = QString::fromUtf8(speedList[static_cast<std::size_t>(i)]);
            // The custom row carries the value only while it is selected: at speed 1.25 it reads
            // 自定义1.25X, at 1.5 just 自定义.
            if (row.selected) row.text += speedDecimalText(current) + "X";
            row.extraBottom = kSpeedCustomRowExtra;
        } else {
            row.text = QString(speedList[static_cast<std::size_t>(i)]) + "X";
        }
        rows.push_back(row);
    }
    panel.rows->setRows(std::move(rows));
    // The height is taken from the window again on each fill, so the list follows a resize.
    panel.setPanelHeight(listHeight(window()->height()));
}

QWidget* Speed::buildList() {
    auto* panel = new SpeedListPanel(listHeight(window()->height()));
    panel->rows->onTap([this](int index) {
        if (index == kCustomSpeedIndex)
            handleCustomizeSpeed();
        else
            handleSpeed(index);
    });
    fillList(*panel);
    return panel;
}

QWidget* Speed::buildCustom() {
    auto* custom = new CustomizeSpeed([this] { handleClickExit(); });
    custom->setSpeed(speed());
    return custom;
}

void Speed::handleSpeed(int index) {
    // The number comes from the row's own text, so this must not be called with the custom row;
    // the tap handler sends that one elsewhere.
    videoManager().handleSpeed(QString(speedList[static_cast<std::size_t>(index)]).toDouble(), "click");
    m_selected = index;
    rebuild();
}

// Both flags change before a single rebuild, so the list closes and the custom panel opens in the
// same pass.
void Speed::handleCustomizeSpeed() {
    m_listVisible = false;
    m_customVisible = true;
    m_selected = kCustomSpeedIndex;
    rebuild();
}

void Speed::handleClickExit() {
    m_listVisible = true;
    m_customVisible = false;
    rebuild();
    // The list was opened by code, so the pointer may not be on it and no exit would follow. The
    // timer closes it after 3000 ms unless handleEnterSpeed clears it first.
    m_returnTimer = toolkit::Timer::singleShot(kReturnMs, this, [this] { handleExitSpeed(); });
}

void Speed::handleEnterSpeed() {
    m_returnTimer = {};
    useIdle().holdOn();
}

void Speed::handleExitSpeed() {
    // When the list closes because the custom panel takes over, the idle tracker stays held; the
    // custom panel's own exit resumes it.
    if (!m_customVisible) useIdle().onEvent();
    m_listVisible = false;
    rebuild();
}

void Speed::onWillPlayVideo(const MediaSource&, VideoFromType) {
    if (!isVisible()) return;
    m_selected = 1;
    rebuild();
}

void Speed::onWindowResized(bool isPip, QSize size) {
    if (!isVisible() || isPip) return;
    rebuild();
    if (auto* panel = listPanel(m_list)) {
        // Scrolls so that the row above the selected one is at the top: row 5 gives (5 - 1) * 40 =
        // 160, and row 0 would give -40 and is raised to 0. The rebuild before this has already
        // set the new panel height, and the scroll bar itself bounds the value to its range.
        const int top = std::min(std::max((m_selected - 1) * kRowHeight, 0), listHeight(size.height()));
        panel->scroll->verticalScrollBar()->setValue(top);
    }
}

void Speed::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(textFont(13));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}

}  // namespace pelk
