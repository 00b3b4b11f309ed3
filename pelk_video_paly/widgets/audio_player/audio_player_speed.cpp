/*
 * Shows the current speed on a small button and offers the list of speeds in a popover. The
 * popover gets its content from buildPanel(), which makes one entry per item of speedList and
 * marks the picked one. A tap on an entry goes to pick(), which hands the speed to the audio
 * manager, moves the mark and closes the popover. The button's own text follows the play state
 * through build(), not the tap.
 */
#include "pelk_video_paly/widgets/audio_player/audio_player_speed.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/effects/audio_manager.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_hover.h"
#include "pelk_video_paly/widgets/audio_player/audio_vm.h"
#include "toolkit/ui/shadow.h"

namespace pelk {

namespace {

// Shared by the button and each entry of the panel.
constexpr QSize kBox{44, 24};
constexpr int kEntryGap = 4;
const QColor kNormal{0xF3, 0xF5, 0xF7};
const QColor kHover{0xF5, 0xF8, 0xFF};
const toolkit::ShadowStyle kPanelShadow{QColor::fromRgba(0x14000000), QPointF(1.2, 1.2), 10};

QLabel* centredText(const QString& text, double points, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont(points, 500));
    label->setAlignment(Qt::AlignCenter);
    // The label covers its button, so it must let the pointer through for the button to see hovers
    // and taps.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* holding(QWidget* box, QWidget* child) {
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    // Returns the outer box, not the child, with the child filling it edge to edge.
    return box;
}

// The white panel with its six speeds; the shadow falls inside the widget's margin.
class SpeedPanel : public QWidget {
public:
    explicit SpeedPanel(int margin) : m_margin(margin) {
        setAttribute(Qt::WA_TranslucentBackground);
        // The margin is added on both sides, leaving the white panel at its nominal size in the
        // middle.
        setFixedSize(AudioPlayerSpeed::kPanelWidth + 2 * margin, AudioPlayerSpeed::kPanelHeight + 2 * margin);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF panel(m_margin, m_margin, AudioPlayerSpeed::kPanelWidth, AudioPlayerSpeed::kPanelHeight);
        toolkit::paintShadow(painter, panel, 5, kPanelShadow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(panel, 5, 5);
    }

private:
    int m_margin;
};

}  // namespace

AudioPlayerSpeed::AudioPlayerSpeed(QWidget* parent)
    : QWidget(parent),
      m_label(new AudioPlayerHover(nullptr, kHover, kNormal, false, this)),
      m_popover(new Popover(
          this, 0, -57, [this] { return buildPanel(); }, Qt::AlignTop | Qt::AlignRight)) {
    setFixedSize(kBox);
    m_label->setCornerRadius(4);
    holding(this, m_label);
    // Until the first build() the button reads as normal speed.
    holding(m_label, centredText(labelOf(1.0), 13, m_label));
}

QString AudioPlayerSpeed::labelOf(double speed) {
    // Normal speed shows the word for speed instead of a number; 1.5 gives "1.5x" and 2 gives
    // "2.0x".
    if (speed == 1.0) return QString::fromUtf8("倍速");
    return QString::number(speed, 'f', 1) + QStringLiteral("x");
}

QString AudioPlayerSpeed::label() const {
    return m_label->findChild<QLabel*>()->text();
}

void AudioPlayerSpeed::build(const AudioVM& vm) {
    // The button holds a single label, so a lookup by type finds it.
    m_label->findChild<QLabel*>()->setText(labelOf(vm.audio.speed));
}

void AudioPlayerSpeed::pick(int index) {
    // The index is used unchecked and must lie within speedList; the entries made in buildPanel()
    // pass their own loop index. The number sent is parsed from the same text the entry shows.
    audioManager().handleSpeed(QString::fromUtf8(speedList[static_cast<std::size_t>(index)]).toDouble());
    m_picked = index;
    // The entries are marked in place: the tapped one is still handling its tap.
    if (QWidget* panel = m_popover->content()) {
        for (int i = 0; i < static_cast<int>(speedList.size()); ++i) {
            // Must match the object names given in buildPanel(), or the entry is not found and
            // keeps its old mark.
            const auto name = QStringLiteral("speed-") + speedList[static_cast<std::size_t>(i)];
            if (auto* entry = panel->findChild<AudioPlayerHover*>(name))
                entry->setColors(Qt::white, i == m_picked ? kNormal : QColor(Qt::white), i == m_picked);
        }
    }
    m_popover->applyVisible(false);
}

QWidget* AudioPlayerSpeed::buildPanel() {
    // Measured from the same shadow style the panel paints with, so a change of the style keeps
    // room and shadow in step.
    const int margin = static_cast<int>(std::ceil(toolkit::shadowExtent(kPanelShadow)));
    auto* panel = new SpeedPanel(margin);
    auto* row = new QHBoxLayout(panel);
    // The shadow's room comes on top of the panel's own padding, which keeps the entries on the
    // white area.
    row->setContentsMargins(margin + 8 - kEntryGap, margin + 12, margin + 12, margin + 12);
    row->setSpacing(kEntryGap);
    row->addSpacing(kEntryGap);
    for (int i = 0; i < static_cast<int>(speedList.size()); ++i) {
        const bool picked = i == m_picked;
        // Hover and normal colour are both white for an unpicked entry, so the pointer changes
        // only its text colour; the picked one stands on grey.
        auto* entry = new AudioPlayerHover([this, i] { pick(i); }, Qt::white,
                                           picked ? kNormal : QColor(Qt::white), picked, panel);
        entry->setFixedSize(kBox);
        entry->setObjectName(QStringLiteral("speed-") + speedList[static_cast<std::size_t>(i)]);
        holding(entry,
                centredText(QString::fromUtf8(speedList[static_cast<std::size_t>(i)]) + "x", 12, entry));
        row->addWidget(entry);
    }
    // Takes up the spare width at the right, so the entries stay together at the left.
    row->addStretch();
    return panel;
}

}  // namespace pelk
