#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace toolkit {
class VirtualList;
}

namespace pelk {

class AiSummaryFloatButton;
class AiSummaryFloatPanel;
class DocPanel;
class UIVideoAIFullText;
class UIVideoAIFullTextAbstract;
class UIVideoAISectionSummary;

// The results of the AI summary tab in one scrolling list: the abstract, the chapters
// with the mind map and the transcript, each under its sticky header, then the
// disclaimer and some room. The feedback button floats at the bottom right, and the
// back-to-top and back-to-playing buttons above it once the list is scrolled down by
// more than its own height.
class AiSummaryResultList : public QWidget {
    Q_OBJECT
public:
    // Rows of the list: a header and a body per section, then the disclaimer.
    enum Row {
        abstractHeader,
        abstractBody,
        sectionHeader,
        sectionBody,
        transcriptHeader,
        transcriptBody,
        tips
    };
    static constexpr int kRowCount = 7;
    static constexpr int kEndSpace = 68;
    static constexpr int kTipsMargin = 16;
    static constexpr int kFloatRight = 12;
    static constexpr int kFeedbackBottom = 16;
    static constexpr int kPanelBottom = 56;
    static constexpr int kFeedbackWidth = 338;
    static constexpr int kFeedbackLift = 48;
    static constexpr int kFeedbackSubPanelShift = 354;
    static const QStringList& feedbackOptions();

    explicit AiSummaryResultList(QWidget* parent = nullptr);
    ~AiSummaryResultList() override;

    toolkit::VirtualList* list() const { return m_list; }
    // "fulltextKey", "sectionKey" and "docPanelKey".
    UIVideoAIFullTextAbstract* abstractSection() const { return m_abstract; }
    UIVideoAISectionSummary* sectionSummary() const { return m_section; }
    UIVideoAIFullText* transcriptSection() const { return m_transcript; }
    DocPanel* docPanel() const;
    AiSummaryFloatButton* feedbackButton() const { return m_feedback; }
    AiSummaryFloatPanel* floatPanel() const { return m_floatPanel; }
    bool backTopShown() const { return m_backTop; }

    // Scrolls until the section's top shows: the abstract, the chapters.
    void bringAbstractIntoView();
    void bringSectionIntoView();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int extentOf(int row, int width) const;
    void bringIntoView(int headerRow);
    void onScroll();
    void openFeedback();
    void placeFloats();

    toolkit::VirtualList* m_list;
    UIVideoAIFullTextAbstract* m_abstract;
    UIVideoAISectionSummary* m_section;
    UIVideoAIFullText* m_transcript;
    QWidget* m_tips;
    // Rows the list has not built yet are still ours.
    std::vector<QPointer<QWidget>> m_rows;
    AiSummaryFloatButton* m_feedback;
    AiSummaryFloatPanel* m_floatPanel;
    bool m_backTop = false;
};

}  // namespace pelk
