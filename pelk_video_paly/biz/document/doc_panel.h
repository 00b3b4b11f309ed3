#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pelk_video_paly/biz/ai/ai_view_models.h"
#include "pelk_video_paly/biz/document/doc_panel_select_change.h"
#include "pelk_video_paly/store/effects/video_manager_event_observer.h"
#include "toolkit/store/store_connector.h"

class QTextLayout;

namespace toolkit {
class VirtualList;
}

namespace pelk {

// The transcript of the AI summary tab, following playback sentence by sentence. It has
// no scroll view of its own: its paragraphs are laid out at full height inside the
// tab's list, and it moves that list to bring the played paragraph into view, from
// heights measured with the same text layout that paints them. Only the paragraphs in
// the exposed rectangle are painted; every word is its own hit rectangle.
class DocPanel : public QWidget, public VideoManagerEventObserver {
    Q_OBJECT
public:
    static constexpr double kTextWidth = 322.0;
    static constexpr int kFontPixels = 14;
    static constexpr double kLineHeightFactor = 1.8571428571428572;
    static constexpr double kGap = 15.0;
    // A play position this close to the last handled one is not followed.
    static constexpr std::int64_t kMinStepMs = 500;
    // The user's own scroll stops following once it is this far into the section.
    static constexpr double kUserScrollSlack = 50.0;
    static const QColor kSelectedColor;
    static const QColor kWordColor;

    explicit DocPanel(toolkit::VirtualList* scroll, QWidget* parent = nullptr);
    ~DocPanel() override;

    void updateDocPlayPos(std::int64_t ms, bool forceScroll = false);
    void scrollToBlockAt(int index, bool forceScroll);
    double offsetUtilPara(int index) const;
    QSizeF calParaSize(int index) const;
    void scrollToPlayPos();
    void setIsPin(bool isPin, double offset);

    // VideoManagerEventObserver
    void onDidUpdateProgress(std::int64_t position, std::int64_t duration) override;

    bool autoScroll() const { return m_autoScroll; }
    double beginOffset() const { return m_beginOffset; }
    std::int64_t lastPos() const { return m_lastPos; }
    int lastBlockIndex() const { return m_lastBlockIndex; }
    const std::optional<AIFullTextParagraphWord>& currentWord() const { return m_currentWord; }
    const DocPanelSelectChange& selectChange() const { return m_selectChange; }

    int paragraphCount() const { return int(m_rows.size()); }
    // Where a paragraph's row is painted in the panel.
    int rowTop(int index) const { return m_rows.at(index).top; }
    // The word a row last took as selected, and how often the row was rebuilt for it.
    const std::optional<AIFullTextParagraphWord>& rowSelected(int index) const {
        return m_rows.at(index).rowSelected;
    }
    int rowBuildCount(int index) const { return m_rows.at(index).builds; }
    // The rectangles a word can be clicked in, in the panel.
    std::vector<QRectF> wordRects(int paragraph, int word) const;
    // The colour a word is painted in now.
    QColor wordColor(int paragraph, int word) const;
    // Paragraphs painted by the last paint.
    const std::vector<int>& lastPainted() const { return m_lastPainted; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return m_height; }
    QSize sizeHint() const override { return {int(kTextWidth), m_height}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Row {
        std::shared_ptr<QTextLayout> layout;
        int height = 0;
        int top = 0;
        // Where each word starts in the paragraph's text, one more than the words.
        std::vector<int> wordStart;
        std::unordered_set<std::string> sids;
        std::optional<AIFullTextParagraphWord> rowSelected;
        int builds = 0;
    };

    void build(const std::optional<VMFullText>& vm);
    Row measure(const AIFullTextParagraph& paragraph) const;
    void onSelectChange();
    void onDocScroll();
    void onWordTap(int paragraph, int word);
    std::optional<std::pair<int, int>> wordAt(const QPointF& pos) const;
    // The paragraphs whose rows meet [top, bottom).
    std::pair<int, int> rowsBetween(int top, int bottom) const;

    QPointer<toolkit::VirtualList> m_scroll;
    std::shared_ptr<const AIFullTextTask> m_task;
    const AIFullText* m_transcript = nullptr;
    std::vector<Row> m_rows;
    // The rows each sentence has words in: a selection change looks only at the rows
    // of the sentence it leaves and of the one it comes to.
    std::unordered_map<std::string, std::vector<int>> m_sidRows;
    std::optional<std::string> m_shownSid;
    int m_height = 0;

    bool m_autoScroll = true;
    double m_beginOffset = 0.0;
    std::optional<AIFullTextParagraphWord> m_currentWord;
    DocPanelSelectChange m_selectChange;
    std::int64_t m_lastPos = 0;
    int m_lastBlockIndex = 0;

    std::optional<std::pair<int, int>> m_pressed;
    std::vector<int> m_lastPainted;
    toolkit::StoreConnector<std::optional<VMFullText>> m_connector{this};
};

}  // namespace pelk
