/*
 * Turns short literals into tasks and transcripts, puts them in the store and shows the abstract
 * and transcript sections in a virtual list. The sections take their tasks from the store, so a
 * test may call putInStore before or after it builds an AiSectionsColumn. Inside the column, a
 * section that changes height makes the list measure that section's body row again. SeekWatch
 * stands apart and records the seeks that clicks or playback cause.
 */
#pragma once

#include <QApplication>
#include <QClipboard>
#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_box.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_parts.h"
#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_full_text.h"
#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_full_text_abstract.h"
#include "pelk_video_paly/biz/document/doc_panel.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "tests/pelk_video_paly/biz/ai/ai_summary_env.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/ui/virtual_list.h"

namespace testenv {

// A task of the kind with the given raw status and data, as the store holds it.
template <class Task>
std::shared_ptr<const Task> aiTaskOf(int typeCode, int status, decltype(Task::data) data = {},
                                     const std::string& msg = "") {
    Task task;
    // The id depends on the type alone: 102 gives "v1_102". Two tasks of one type therefore look
    // like two states of the same task.
    task.taskId = "v1_" + std::to_string(typeCode);
    task.taskTypeCode = typeCode;
    task.taskType = pelk::aiTaskTypeOf(typeCode);
    task.taskStatusCode = status;
    // The raw code and its decoded value are set together, so that code reading either one sees
    // the same status.
    task.taskStatus = pelk::aiTaskStatusOf(status);
    task.msg = msg;
    task.data = std::move(data);
    return std::make_shared<const Task>(std::move(task));
}

// Paragraphs of words: each word a (text, sentence, start, end).
struct WordSpec {
    std::string text;
    std::string sid;
    std::int64_t start;
    std::int64_t end;
};
// Word ids run on across paragraphs while paragraph ids follow the index: {{a, b}, {c, d}} gives
// p0 with w0 and w1, then p1 with w2 and w3. Sentence ids are taken as given, so a sentence may
// cross from one paragraph into the next.
inline pelk::AIFullText transcriptOf(const std::vector<std::vector<WordSpec>>& paragraphs) {
    pelk::AIFullText text;
    int id = 0;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        pelk::AIFullTextParagraph paragraph;
        paragraph.paragraph_id = "p" + std::to_string(p);
        for (const auto& w : paragraphs[p]) {
            paragraph.words.push_back({.id = "w" + std::to_string(id++),
                                       .sid = w.sid,
                                       .paragraphId = paragraph.paragraph_id,
                                       .speakerId = "s",
                                       .startTime = w.start,
                                       .endTIme = w.end,
                                       .text = w.text});
        }
        text.paragraphs.push_back(std::move(paragraph));
    }
    return text;
}

// The abstract and transcript sections in the tab's list, in a window of the side
// panel's width: rows are the abstract's header and body, then the transcript's.
struct AiSectionsColumn {
    static constexpr int kWidth = 354;
    // The order of these members matters: the list is built in the window, and the transcript is
    // given the list.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    toolkit::VirtualList* list = new toolkit::VirtualList(window.get());
    pelk::UIVideoAIFullTextAbstract* abstract = new pelk::UIVideoAIFullTextAbstract;
    pelk::UIVideoAIFullText* transcript = new pelk::UIVideoAIFullText(list);

    explicit AiSectionsColumn(int height = 600) {
        window->resize(kWidth, height);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(0x1E, 0x1F, 0x24));
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        list->setGeometry(0, 0, kWidth, height);
        // The position in this vector is the row's index everywhere below: even rows are headers,
        // odd rows are bodies.
        const std::vector<QWidget*> rows = {abstract->header(), abstract, transcript->header(), transcript};
        // The builder hands out the same four widgets each time, so no row may be dropped when it
        // scrolls out of view.
        list->setKeepAlive([](int) { return true; });
        list->setSectionHeaders([](int index) { return index % 2 == 0; });
        list->setExtent([this](int index, int width) {
            switch (index) {
                case 0:
                case 2:
                    return pelk::AiSectionHeader::kHeight;
                case 1:
                    return abstract->heightForWidth(width);
                default:
                    return transcript->heightForWidth(width);
            }
        });
        // The rows are captured by value because the list calls the builder later, when the local
        // vector may be gone.
        list->setBuilder([rows](int index, QWidget*) { return rows.at(index); });
        list->setStickyReport([this](int index, bool pinned, double start) {
            if (index == 0) abstract->header()->setPinned(pinned);
            if (index == 2) transcript->setHeaderState(pinned, start);
        });
        // Without these two connections the list would keep the old extent of a body after it
        // folds, unfolds or gets another row. The indexes 1 and 3 are the two bodies.
        QObject::connect(abstract, &pelk::UIVideoAIFullTextAbstract::heightChanged, list,
                         [this] { list->invalidateExtents(1); });
        QObject::connect(transcript, &pelk::UIVideoAIFullText::heightChanged, list,
                         [this] { list->invalidateExtents(3); });
        // The count comes after the callbacks, so that they are in place once the list has rows to
        // ask about. Draining then lets posted work end before a test reads positions.
        list->setCount(4);
        window->show();
        toolkit::drainPosted();
    }

    pelk::DocPanel* panel() const { return transcript->panel(); }
    // Where the transcript section begins in the list.
    double transcriptStart() const { return list->rowTop(2); }
};

// The seeks the video manager announces while it lives.
class SeekWatch : public pelk::VideoManagerEventObserver {
public:
    SeekWatch() { pelk::videoManager().addObserver(this); }
    ~SeekWatch() override { pelk::videoManager().removeObserver(this); }
    // The manager knows the watch by its address. A copy would never have been added, yet its
    // destructor would remove it.
    SeekWatch(const SeekWatch&) = delete;
    SeekWatch& operator=(const SeekWatch&) = delete;
    void onWillSeekPos(int seconds, std::optional<pelk::SeekFrom> from) override {
        seeks.emplace_back(seconds, from);
    }
    std::vector<std::pair<int, std::optional<pelk::SeekFrom>>> seeks;
};

// Drains the posted work before returning, so that widgets which react through posted events have
// caught up when the test reads them.
inline void putInStore(pelk::AISummaryUpdateAction action) {
    pelk::store().dispatch(std::move(action));
    toolkit::drainPosted();
}

inline std::string clipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

}  // namespace testenv
