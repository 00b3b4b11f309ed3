/*
 * Lays out a transcript as paragraphs, highlights the sentence being played and seeks when a word
 * is tapped. A new transcript goes through build, which measures every paragraph once into m_rows;
 * painting, scrolling and hit tests all work from those tops and layouts. Playback progress and
 * taps both end in m_selectChange, whose listener repaints only the affected rows. The enclosing
 * list follows playback until the user scrolls away, and scrollToPlayPos or setIsPin can resume
 * it.
 */
#include "pelk_video_paly/biz/document/doc_panel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/core/app_font.h"
#include "toolkit/ui/virtual_list.h"

namespace pelk {

const QColor DocPanel::kSelectedColor = QColor(0x4D, 0x81, 0xFF);
const QColor DocPanel::kWordColor = QColor(255, 255, 255, 204);

namespace {

QFont transcriptWordFont() {
    QFont font(toolkit::appFontFamily(toolkit::platform()));
    font.setPixelSize(DocPanel::kFontPixels);
    font.setWeight(QFont::Normal);
    return font;
}

// Measuring, word boxes and hit tests all step by this height, so a line's index and its y
// position convert into each other.
double transcriptLineHeight() {
    return DocPanel::kFontPixels * DocPanel::kLineHeightFactor;
}

}  // namespace

DocPanel::DocPanel(toolkit::VirtualList* scroll, QWidget* parent) : QWidget(parent), m_scroll(scroll) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_selectChange.addListener([this] { onSelectChange(); });
    if (m_scroll) connect(m_scroll, &toolkit::VirtualList::scrolled, this, [this] { onDocScroll(); });
    // Paired with the removal in the destructor; otherwise the manager would go on notifying a
    // destroyed panel.
    videoManager().addObserver(this);
    m_connector.connect(
        store(), [](const AppState& state) { return state.aiSummary.vmFullText; },
        [this](const std::optional<VMFullText>& vm) { build(vm); });
}

DocPanel::~DocPanel() {
    videoManager().removeObserver(this);
}

void DocPanel::build(const std::optional<VMFullText>& vm) {
    m_task = vm ? vm->task : nullptr;
    // Points into the task's data instead of copying it, so m_task and m_transcript are always
    // replaced together.
    m_transcript = m_task ? &m_task->data : nullptr;
    m_rows.clear();
    m_sidRows.clear();
    // The selection outlives a rebuild, so the sentence taken as shown is derived from it again to
    // match the rows made below.
    m_shownSid = m_selectChange.word() ? std::optional(m_selectChange.word()->sid) : std::nullopt;
    int top = 0;
    if (m_transcript) {
        m_rows.reserve(m_transcript->paragraphs.size());
        for (const auto& paragraph : m_transcript->paragraphs) {
            Row row = measure(paragraph);
            row.top = top;
            // Every row gets the selection, even one that does not hold the sentence; painting
            // checks the row's sids before it highlights.
            row.rowSelected = m_selectChange.word();
            top += row.height + int(kGap);
            for (const auto& sid : row.sids) m_sidRows[sid].push_back(int(m_rows.size()));
            m_rows.push_back(std::move(row));
        }
        // The loop adds a gap after each row, so the last one is taken off: rows of 40 and 60 give
        // 100 plus one gap.
        if (!m_rows.empty()) top -= int(kGap);
    }
    // Without a transcript the panel takes no space.
    m_height = top;
    setFixedHeight(m_height);
    update();
}

DocPanel::Row DocPanel::measure(const AIFullTextParagraph& paragraph) const {
    Row row;
    QString text;
    row.wordStart.reserve(paragraph.words.size() + 1);
    for (const auto& word : paragraph.words) {
        row.wordStart.push_back(int(text.size()));
        text += QString::fromStdString(word.text);
        row.sids.insert(word.sid);
    }
    // The closing entry lets word i span wordStart[i] to wordStart[i + 1] without a special case
    // for the last. Words of 2 and 3 characters give 0, 2, 5. Offsets count QString units, as
    // QTextLayout does.
    row.wordStart.push_back(int(text.size()));
    // The layout that measures the paragraph is the one that paints it, so the offsets
    // worked out from these heights are where the rows really are. No line cap: a
    // capped measurement would put every later paragraph at a wrong offset.
    auto layout = std::make_shared<QTextLayout>(text, transcriptWordFont());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const QFontMetricsF metrics(layout->font());
    // Half of the space left over in a line goes above the text, which centres the glyphs in the
    // line height.
    const double lead = (transcriptLineHeight() - metrics.height()) / 2;
    int lines = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(kTextWidth);
        line.setPosition(QPointF(0, lines * transcriptLineHeight() + lead));
        ++lines;
    }
    layout->endLayout();
    row.layout = std::move(layout);
    // Rounded up, so that a fractional last line still fits inside the row.
    row.height = int(std::ceil(lines * transcriptLineHeight()));
    return row;
}

QSizeF DocPanel::calParaSize(int index) const {
    return {kTextWidth, double(m_rows.at(index).height)};
}

void DocPanel::onDidUpdateProgress(std::int64_t position, std::int64_t) {
    // Progress is ignored while another panel is open, which saves highlighting and scrolling
    // there.
    if (store().state().window.panelState != PanelState::document) return;
    updateDocPlayPos(position);
}

void DocPanel::updateDocPlayPos(std::int64_t ms, bool forceScroll) {
    // The step is measured from the last accepted position, not from the last call, so small
    // advances add up until they pass the threshold. A forced update skips the test.
    if (std::llabs(ms - m_lastPos) < kMinStepMs && !forceScroll) return;
    m_lastPos = ms;
    if (!m_transcript) return;
    const auto index = getBlockAtTime(*m_transcript, ms);
    // When no paragraph or word is found for the time, the earlier highlight and scroll position
    // stay.
    if (!index) return;
    const AIFullTextParagraphWord* word = getItemAtTime(m_transcript->paragraphs[*index], ms);
    if (!word) return;
    m_currentWord = *word;
    m_selectChange.select(*word);
    if (forceScroll || m_autoScroll) scrollToBlockAt(*index, forceScroll);
}

void DocPanel::scrollToBlockAt(int index, bool forceScroll) {
    if (!m_scroll) return;
    // Playback within one paragraph scrolls the list once, on entering it. A forced call scrolls
    // again even for the same paragraph.
    if (index == m_lastBlockIndex && !forceScroll) return;
    m_scroll->jumpTo(offsetUtilPara(index));
    m_lastBlockIndex = index;
}

// Gives the list offset that brings a paragraph to the top: the transcript's own start, then
// everything before the paragraph. With a start of 100 and one earlier row 40 high, that is 140
// plus the gap. The result is capped at the furthest the list can scroll.
double DocPanel::offsetUtilPara(int index) const {
    double offset = m_beginOffset;
    const int before = std::clamp(index, 0, int(m_rows.size()));
    // Row tops are the measured heights and gaps added up once, at build.
    if (before > 0) offset += m_rows[before - 1].top + m_rows[before - 1].height + kGap;
    return m_scroll ? std::min(offset, m_scroll->maxScrollExtent()) : offset;
}

void DocPanel::scrollToPlayPos() {
    const std::int64_t seconds = videoManager().positionInSeconds();
    m_autoScroll = true;
    // Forcing gets past both early returns, the minimum step and the unchanged paragraph, so the
    // list returns even if playback has not moved. The position has whole-second precision: 83
    // becomes 83000 ms.
    updateDocPlayPos(seconds * 1000, true);
}

void DocPanel::setIsPin(bool isPin, double offset) {
    m_autoScroll = isPin;
    m_beginOffset = offset;
}

void DocPanel::onDocScroll() {
    // Only the user's own scrolling ends the following; the jumps made here must not. Nothing in
    // this handler turns it on again.
    if (m_scroll && m_scroll->isUserScrolling() && m_scroll->offset() > m_beginOffset + kUserScrollSlack) {
        m_autoScroll = false;
    }
}

void DocPanel::onSelectChange() {
    const auto& now = m_selectChange.word();
    if (!now) return;
    // Only a row that holds the sentence shown so far or the new one can change: any
    // other row's own selection is a sentence it does not hold.
    std::vector<int> candidates;
    const auto rowsOf = [this](const std::optional<std::string>& sid) -> const std::vector<int>* {
        if (!sid) return nullptr;
        const auto it = m_sidRows.find(*sid);
        return it == m_sidRows.end() ? nullptr : &it->second;
    };
    // The old sentence's rows must be looked up before m_shownSid is overwritten below.
    for (const auto* rows : {rowsOf(m_shownSid), rowsOf(now->sid)}) {
        if (rows) candidates.insert(candidates.end(), rows->begin(), rows->end());
    }
    std::sort(candidates.begin(), candidates.end());
    // A paragraph holding both sentences is listed twice; without this step it would be visited
    // twice.
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    m_shownSid = now->sid;
    for (int i : candidates) {
        Row& row = m_rows[i];
        const bool hadOld = row.rowSelected && row.sids.count(row.rowSelected->sid);
        const bool hasNew = row.sids.count(now->sid) > 0;
        const bool differs = !row.rowSelected || row.rowSelected->sid != now->sid;
        // Moving from a sentence in row 3 to one in row 4 repaints both: row 3 loses its
        // highlight, row 4 gains one. A new word of the same sentence changes nothing and repaints
        // nothing.
        if ((hasNew && differs) || (hadOld && !hasNew)) {
            row.rowSelected = now;
            ++row.builds;
            update(0, row.top, width(), row.height);
        }
    }
}

// Gives one box per line the word touches, in panel coordinates. A word spanning 8 to 14 with a
// break at 10 yields boxes for 8 to 10 and 10 to 14. Checked lookups throw on a bad index.
std::vector<QRectF> DocPanel::wordRects(int paragraph, int word) const {
    std::vector<QRectF> out;
    const Row& row = m_rows.at(paragraph);
    const int from = row.wordStart.at(word);
    const int to = row.wordStart.at(word + 1);
    for (int i = 0; i < row.layout->lineCount(); ++i) {
        const QTextLine line = row.layout->lineAt(i);
        const int start = std::max(from, line.textStart());
        const int end = std::min(to, line.textStart() + line.textLength());
        if (start >= end) continue;
        const double x1 = line.cursorToX(start);
        const double x2 = line.cursorToX(end);
        out.emplace_back(std::min(x1, x2), row.top + i * transcriptLineHeight(), std::abs(x2 - x1),
                         transcriptLineHeight());
    }
    return out;
}

QColor DocPanel::wordColor(int paragraph, int word) const {
    const Row& row = m_rows.at(paragraph);
    const auto& words = m_transcript->paragraphs.at(paragraph).words;
    return row.rowSelected && words.at(word).sid == row.rowSelected->sid ? kSelectedColor : kWordColor;
}

// Returns a half-open range of rows touching the band from top up to, but not including, bottom.
// The binary searches depend on build stacking the rows in order without overlap. A band lying
// within a gap gives an empty range.
std::pair<int, int> DocPanel::rowsBetween(int top, int bottom) const {
    const auto first = std::partition_point(m_rows.begin(), m_rows.end(),
                                            [top](const Row& row) { return row.top + row.height <= top; });
    const auto last =
        std::partition_point(first, m_rows.end(), [bottom](const Row& row) { return row.top < bottom; });
    return {int(first - m_rows.begin()), int(last - m_rows.begin())};
}

std::optional<std::pair<int, int>> DocPanel::wordAt(const QPointF& pos) const {
    const auto [from, to] = rowsBetween(int(pos.y()), int(pos.y()) + 1);
    for (int p = from; p < to; ++p) {
        const Row& row = m_rows[p];
        const int lineIndex = int((pos.y() - row.top) / transcriptLineHeight());
        if (lineIndex < 0 || lineIndex >= row.layout->lineCount()) continue;
        const QTextLine line = row.layout->lineAt(lineIndex);
        // Blank space to the right of a line's text does not count as a word.
        if (pos.x() < 0 || pos.x() > line.naturalTextWidth()) continue;
        const int cursor = line.xToCursor(pos.x(), QTextLine::CursorOnCharacter);
        // Finds the last word starting at or before the cursor. With starts 0, 2, 5 a cursor of 3
        // gives word 1; a cursor of 5 gives 2, the closing entry, which the check below rejects.
        const auto it = std::upper_bound(row.wordStart.begin(), row.wordStart.end(), cursor);
        const int word = int(it - row.wordStart.begin()) - 1;
        if (word >= 0 && word < int(row.wordStart.size()) - 1) return std::pair{p, word};
    }
    return std::nullopt;
}

void DocPanel::paintEvent(QPaintEvent* event) {
    m_lastPainted.clear();
    if (m_rows.empty()) return;
    QPainter painter(this);
    painter.setPen(kWordColor);
    const QRect exposed = event->rect();
    // QRect's bottom is the last row of pixels inside it, so one is added to make the end
    // exclusive.
    const auto [from, to] = rowsBetween(exposed.top(), exposed.bottom() + 1);
    for (int p = from; p < to; ++p) {
        const Row& row = m_rows[p];
        QList<QTextLayout::FormatRange> selected;
        if (row.rowSelected && row.sids.count(row.rowSelected->sid)) {
            const auto& words = m_transcript->paragraphs[p].words;
            QTextCharFormat format;
            format.setForeground(kSelectedColor);
            for (int w = 0; w < int(words.size()); ++w) {
                if (words[w].sid != row.rowSelected->sid) continue;
                // A sentence's words run on: one range for them all, as ranges that
                // only touch are not all drawn.
                if (!selected.isEmpty() &&
                    selected.back().start + selected.back().length == row.wordStart[w]) {
                    // With starts 0, 2, 5 and both words selected, the range of length 2 grows to
                    // length 5.
                    selected.back().length = row.wordStart[w + 1] - selected.back().start;
                } else {
                    selected.append({row.wordStart[w], row.wordStart[w + 1] - row.wordStart[w], format});
                }
            }
        }
        row.layout->draw(&painter, QPointF(0, row.top), selected);
        m_lastPainted.push_back(p);
    }
}

void DocPanel::mousePressEvent(QMouseEvent* event) {
    // Pressing any other button clears a pending press, so its release cannot count as a tap.
    m_pressed = event->button() == Qt::LeftButton ? wordAt(event->position()) : std::nullopt;
}

void DocPanel::mouseMoveEvent(QMouseEvent* event) {
    if (wordAt(event->position())) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void DocPanel::mouseReleaseEvent(QMouseEvent* event) {
    // The press is cleared before any return, so it serves one release at most.
    const auto pressed = std::exchange(m_pressed, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed) return;
    // A tap needs press and release on the same word; dragging to another word cancels it.
    if (wordAt(event->position()) == pressed) onWordTap(pressed->first, pressed->second);
}

void DocPanel::onWordTap(int paragraph, int word) {
    // A copy: the seek below may bring a new transcript and with it new rows.
    const AIFullTextParagraphWord tapped = m_transcript->paragraphs.at(paragraph).words.at(word);
    // The start time is in milliseconds and is cut to whole seconds for the seek: 12900 becomes
    // 12.
    videoManager().seekTo(int(tapped.startTime / 1000.0), SeekFrom::docPanel);
    bridge4app().click("ai_document", {{"c", "function"}, {"d", "ai_document_changeloacl"}});
    videoStat().report(AISummaryStat::clickAsrSeek(), videoManager().statBizArgs());
    m_currentWord = tapped;
    // The tapped sentence is highlighted at once, without waiting for the next progress update.
    m_selectChange.select(tapped);
}

}  // namespace pelk
