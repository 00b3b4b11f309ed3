#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "pelk_video_paly/biz/note/note_state.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

class NoteEntryBack;
struct NoteWebviewInputs;

// The note sub-panel: the note page for the note slice's load state (or the loading,
// creation-failure or crash view), with the back row above it. It reports how the
// page loaded, failed, crashed and, when it goes, how long it lived.
class NotePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBackLeft = 4;
    static constexpr int kBackTop = 16;

    // What the panel shows under the back row.
    enum class View { loading, page, createError, offline, crash };

    explicit NotePanel(QWidget* parent = nullptr);
    ~NotePanel() override;

    View view() const { return m_view; }
    QWidget* content() const { return m_content; }
    NoteEntryBack* backRow() const { return m_back; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild(const NoteState& note);
    void showView(View view);
    QWidget* buildView(View view);
    QWidget* buildFailure(View view);
    NoteWebviewInputs webviewInputs();
    void retryAfterCrash();

    std::int64_t elapsedMs() const;
    std::string contentType() const;

    void onWebStarted();
    void onPageFinished();
    void onPageError(bool network);
    void onWebCrash();
    void onWebStatistic(const std::string& name, const std::string& message);
    void onBusinessPageFinished();

    std::int64_t m_start;
    bool m_firstLoadPending = true;
    bool m_crashed = false;
    std::int64_t m_webStartMs = 0;
    std::int64_t m_pageLoadMs = 0;
    std::optional<bool> m_loadResult;
    std::optional<NoteState> m_note;
    View m_view = View::loading;
    QPointer<QWidget> m_content;
    NoteEntryBack* m_back;
    toolkit::StoreConnector<NoteState> m_connector{this};
};

}  // namespace pelk
