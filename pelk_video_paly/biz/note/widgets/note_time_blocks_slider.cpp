/*
 * Places a mark for each note time block over the progress bar and opens a card for the mark under
 * the pointer. Blocks from the store rebuild the marks, while a new duration or width only moves
 * them. The strip takes no mouse events itself, so positions come from a hover area on the bar and
 * are tested against the marks by hand. The hovered mark is the state that ties this together: a
 * change of it closes one card and opens the next, and a rebuild clears it before the marks go.
 */
#include "pelk_video_paly/biz/note/widgets/note_time_blocks_slider.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "pelk_video_paly/biz/note/widgets/note_mark_card.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/pop_menu.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/idle.h"
#include "toolkit/time/clock.h"
#include "toolkit/ui/hover_area.h"

namespace pelk {
namespace {

constexpr qreal kNoteMarkBarRadius = 1.5;

}  // namespace

// The text is measured from m_block because the parameter has already been moved from, so m_block
// must stay declared before m_textWidth.
NoteMark::NoteMark(NoteTimeBlock block, QWidget* parent)
    : QWidget(parent), m_block(std::move(block)), m_textWidth(NoteMarkCard::measureText(m_block.text)) {
    setObjectName(QStringLiteral("note-tb-%1").arg(m_block.hashCode()));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(NoteTimeBlocksSlider::kMarkWidth, NoteTimeBlocksSlider::kHeight);
}

// Both rectangles are centred on (3, 8), so the bar grows evenly by 1 at each side and 2 above and
// below.
QRectF NoteMark::bar() const {
    return m_hovered ? QRectF(0, 3, 6, 10) : QRectF(1, 5, 4, 6);
}

void NoteMark::setHovered(bool hovered) {
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    update();
}

void NoteMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(bar(), kNoteMarkBarRadius, kNoteMarkBarRadius);
}

NoteTimeBlocksSlider::NoteTimeBlocksSlider(QWidget* parent)
    : QWidget(parent),
      m_duration(videoManager().durationInSeconds()),
      m_card(std::make_unique<PopMenu>(this)) {
    setObjectName(QStringLiteral("NoteTimeBlocksSlider"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(kHeight);
    videoManager().addObserver(this);
    m_connector.connect(
        store(), [](const AppState& state) { return state.note.timeBlocks; },
        [this](const std::vector<NoteTimeBlock>& blocks) { rebuild(blocks); });
}

// Pairs with addObserver in the constructor, so that no progress report reaches a destroyed strip.
NoteTimeBlocksSlider::~NoteTimeBlocksSlider() {
    videoManager().removeObserver(this);
}

// Positions pass through global coordinates because the track and the strip need not share an
// origin. The callbacks hold this strip as a plain pointer, so it must outlive the track's hover
// reports.
void NoteTimeBlocksSlider::followPointerOn(QWidget* track) {
    auto* hover = new toolkit::HoverArea(track);
    QPointer<QWidget> watched(track);
    const auto at = [this, watched](QPointF p) {
        if (watched) pointerAt(mapFromGlobal(watched->mapToGlobal(p.toPoint())));
    };
    hover->onEnter(at);
    hover->onMove(at);
    // Marks sit at y 0, so a point at y -1 hits none and counts as leaving.
    hover->onLeave([this] { pointerAt(QPoint(-1, -1)); });
}

double NoteTimeBlocksSlider::markLeft(std::int64_t time, std::int64_t duration, double width) {
    // Centres the mark on its time, then keeps it inside the strip. With a duration of 120 and a
    // width of 400, time 30 gives 100 - 3 = 97, time 0 gives -3 and is raised to 0, and time 120
    // gives 397 and is cut to 394.
    const double left = static_cast<double>(time) / static_cast<double>(duration) * width - kMarkWidth / 2.0;
    return std::min(std::max(left, 0.0), width - kMarkWidth);
}

std::vector<NoteMark*> NoteTimeBlocksSlider::marks() const {
    std::vector<NoteMark*> out;
    for (const auto& mark : m_marks)
        if (mark) out.push_back(mark);
    return out;
}

QWidget* NoteTimeBlocksSlider::card() const {
    return m_card->isShown() ? m_card->menu() : nullptr;
}

void NoteTimeBlocksSlider::onDidUpdateProgress(std::int64_t, std::int64_t durationMs) {
    // Whole seconds, cut down: 90999 ms counts as 90. Reports that leave this number unchanged
    // move nothing.
    const std::int64_t duration = durationMs / 1000;
    if (duration == m_duration) return;
    m_duration = duration;
    place();
}

void NoteTimeBlocksSlider::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void NoteTimeBlocksSlider::rebuild(const std::vector<NoteTimeBlock>& blocks) {
    // The player may have learnt the duration since the last progress report.
    m_duration = videoManager().durationInSeconds();
    // The hovered mark is forgotten and its card closed before the marks are deleted, since the
    // card was opened against one of them.
    m_hovered = nullptr;
    m_card->hide(true);
    for (auto& mark : m_marks) delete mark.data();
    m_marks.clear();
    for (const auto& block : blocks) m_marks.emplace_back(new NoteMark(block, this));
    place();
}

// Without a duration there is nowhere to put a mark: they wait for it, hidden.
void NoteTimeBlocksSlider::place() {
    for (const auto& mark : m_marks) {
        if (!mark) continue;
        if (m_duration <= 0) {
            mark->hide();
            continue;
        }
        const double left = markLeft(mark->block().time, m_duration, width());
        mark->move(static_cast<int>(std::lround(left)), 0);
        // A child made after its parent is on screen starts hidden, so new marks need this too.
        mark->show();
    }
}

// The whole 6 by 16 box counts as the mark, not just its bar. Hidden marks are passed over, and
// staying on the same mark returns early, so moving within it does not reopen the card.
void NoteTimeBlocksSlider::pointerAt(QPoint local) {
    NoteMark* over = nullptr;
    // The later mark lies on top.
    for (auto it = m_marks.rbegin(); it != m_marks.rend() && !over; ++it)
        if (*it && (*it)->isVisible() && (*it)->geometry().contains(local)) over = *it;
    if (over == m_hovered) return;
    if (m_hovered) leaveMark(m_hovered);
    m_hovered = over;
    if (over) enterMark(over);
}

void NoteTimeBlocksSlider::enterMark(NoteMark* mark) {
    m_card->hide(true);
    // Half the card's width centres it on the mark, but the shift left is capped at the mark's x
    // plus 58. With a half width of 80, a mark at x 100 gives -80 and one at x 10 gives -68.
    const double half = (NoteMarkCard::kChrome + mark->textWidth()) / 2;
    const double offset = -std::min(half, mark->x() + kBarInset);
    m_card->pop(
        new NoteMarkCard(mark->block(), mark->textWidth()), mark, offset,
        PopMenu::Placement{.bottom = kCardBottom}, [] { useIdle().holdOn(); }, [] { useIdle().onEvent(); });
    toolkit::Json exposure{{"c", "preview"}, {"d", "note_content"}};
    const toolkit::Json args = videoManager().statBizArgs();
    // Copied last, so a business argument named like one of the keys above replaces it.
    for (const auto& [key, value] : args.items()) exposure[key] = value;
    bridge4app().exposure("preview_note_content", exposure);
    mark->setHovered(true);
}

// Whatever card shows when the delay ends goes, even one another mark opened since.
void NoteTimeBlocksSlider::leaveMark(NoteMark* mark) {
    // A rebuild may delete the mark during the 200 ms delay, hence the guarded pointer. Until then
    // the mark keeps its taller bar.
    QPointer<NoteMark> left(mark);
    toolkit::Timer::singleShot(kCardHideDelayMs, this, [this, left] {
        m_card->hide();
        if (left) left->setHovered(false);
    });
}

}  // namespace pelk
