/*
 * Shows one content widget at a time under a back row and reports how loading the note went.
 * Changes to the store's note state reach rebuild(), which copies the state and lets
 * panelViewFor() and showView() pick and swap the widget. The web view reports back through the
 * callbacks made in webviewInputs(); these record times, the load result and a crash, which later
 * reports and rebuilds read. Durations are counted from m_start, set when the panel is
 * constructed.
 */
#include "pelk_video_paly/biz/note/widgets/note_panel.h"

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/biz/note/note_page_url.h"
#include "pelk_video_paly/biz/note/note_stat.h"
#include "pelk_video_paly/biz/note/note_thunks.h"
#include "pelk_video_paly/biz/note/note_webview_inputs.h"
#include "pelk_video_paly/biz/note/widgets/note_entry_back.h"
#include "pelk_video_paly/biz/note/widgets/note_status_views.h"
#include "pelk_video_paly/biz/note/widgets/note_webview_wrapper.h"
#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/async/task.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

using toolkit::Json;

// The crash flag counts just in the content state; in the others the load state alone decides. The
// final return covers a value outside the enum.
NotePanel::View panelViewFor(LoadState state, bool crashed) {
    switch (state) {
        case LoadState::idle:
            return NotePanel::View::loading;
        case LoadState::content:
            return crashed ? NotePanel::View::crash : NotePanel::View::page;
        case LoadState::createError:
            return NotePanel::View::createError;
        case LoadState::notNetwork:
            return NotePanel::View::offline;
    }
    return NotePanel::View::loading;
}

// An unset result means that neither a page error nor a business finish was reported. The last
// report wins: an error followed by a finish reads "success".
std::string loadResultText(const std::optional<bool>& result) {
    if (!result) return "null";
    return *result ? "success" : "fail";
}

}  // namespace

NotePanel::NotePanel(QWidget* parent)
    : QWidget(parent), m_start(toolkit::Clock::nowMs()), m_back(new NoteEntryBack(this)) {
    setObjectName(QStringLiteral("NotePanel"));
    noteStatExposure("panel");
    m_connector.connect(
        store(), [](const AppState& state) { return state.note; },
        [this](const NoteState& note) { rebuild(note); });
}

NotePanel::~NotePanel() {
    // Disconnected first, so that no store change can build a new view while the panel is being
    // taken down.
    m_connector.disconnect();
    // The web view goes first: what it still reports must find the panel whole.
    delete m_content.data();
    const std::int64_t elapsed = elapsedMs();
    const std::string result = loadResultText(m_loadResult);
    // A zero or negative span sends no note_close event, while the Brel record below is sent
    // regardless.
    if (elapsed > 0)
        noteStatEvent("note_close", Json{{"time_consuming", elapsed}, {"loading_result", result}});
    Brel::success(Monitor{.msg = "笔记销毁",
                          .code = BrelCode::noteDestroy,
                          .cost = static_cast<double>(elapsed),
                          .c1 = m_note ? m_note->fid : std::string(),
                          .c2 = m_note ? m_note->noteId : std::string(),
                          .c3 = result});
}

std::int64_t NotePanel::elapsedMs() const {
    return toolkit::Clock::nowMs() - m_start;
}

std::string NotePanel::contentType() const {
    // "0" marks a newly created note; "1" stands for any other, and also for the time before a
    // note state has arrived.
    return m_note && m_note->newCreate ? "0" : "1";
}

void NotePanel::rebuild(const NoteState& note) {
    // Stored before the view is chosen, because buildFailure() and webviewInputs() dereference
    // m_note without a check.
    m_note = note;
    showView(panelViewFor(note.loadState, m_crashed));
}

void NotePanel::showView(View view) {
    // A state change that maps to the view already shown leaves the widget alone, so a loaded page
    // is not reloaded. It also means that a changed note id or tip does not reach a view that
    // stays up.
    if (m_content && view == m_view) return;
    // The old widget is destroyed immediately, so code running inside one of its callbacks must be
    // careful about calling this; onWebCrash() queues its rebuild for that reason.
    delete m_content.data();
    m_view = view;
    m_content = buildView(view);
    // The panel may have its final size already and get no further resize event, so the new widget
    // is sized here.
    m_content->setGeometry(rect());
    m_content->show();
    // A new child is stacked on top of its siblings and would cover the back row.
    m_back->raise();
}

QWidget* NotePanel::buildView(View view) {
    switch (view) {
        case View::loading:
            return new NoteLoadingView(this);
        case View::page:
            return new NoteWebviewWrapper(webviewInputs(), this);
        case View::createError:
        case View::offline:
            // The two failures are separate views, so a switch from one to the other builds and
            // reports again.
            return buildFailure(view);
        case View::crash:
            return new NoteRetryView(
                QStringLiteral("笔记容器异常，请刷新重试"),
                QString::fromLatin1(NoteRetryView::kExceptionImage), QStringLiteral("立即重试"),
                [this] { retryAfterCrash(); }, this);
    }
    return new NoteLoadingView(this);
}

// Building a failure view is what reports the failure: once each time it shows.
QWidget* NotePanel::buildFailure(View view) {
    const bool offline = view == View::offline;
    // Offline shows the longer sentence and reports the short "网络异常". Otherwise the state's tips
    // are both shown and reported, with "笔记创建失败" standing in when they are empty.
    std::string shown = offline ? "网络异常，笔记创建失败" : m_note->tips;
    if (shown.empty()) shown = "笔记创建失败";
    const std::string reported = offline ? "网络异常" : shown;
    const std::int64_t elapsed = elapsedMs();
    noteStatEvent("note_loading_result", Json{{"d", "loading_result"},
                                              {"loading_result", "fail"},
                                              {"content_type", contentType()},
                                              {"time_consuming", elapsed},
                                              {"error_msg", reported}});
    Brel::fail(Monitor{.msg = "创建失败",
                       .code = BrelCode::noteLoad,
                       .cost = static_cast<double>(elapsed),
                       .c1 = m_note->fid,
                       .c2 = m_note->noteId,
                       .c3 = reported});
    const int errorType = offline ? 0 : 2;
    return new NoteRetryView(
        QString::fromStdString(shown),
        QString::fromLatin1(offline ? NoteRetryView::kNetworkImage : NoteRetryView::kExceptionImage),
        QStringLiteral("立即重试"),
        [errorType] {
            // The handler does not use the panel: the retry goes to the store, and the view
            // changes when the new note state comes back through rebuild().
            noteStatClick("error", Json{{"error_type", errorType}});
            toolkit::detach(store().dispatch(retryCreateNote()));
        },
        this);
}

NoteWebviewInputs NotePanel::webviewInputs() {
    // Needs m_note to be set. The reference is used just within this call, and none of the
    // callbacks below keeps it.
    const NoteState& note = *m_note;
    NoteWebviewInputs inputs;
    // The address is worked out once, when the page view is built; later note changes do not alter
    // it.
    inputs.url = notePageUrl(Config::noteWebUrl(), note.noteId, note.fid, videoManager().statBizArgs());
    // The engines and the bridge may call back after the panel went: each call checks.
    QPointer<NotePanel> self(this);
    inputs.onWebStarted = [self] {
        if (self) self->onWebStarted();
    };
    inputs.onPageFinished = [self] {
        if (self) self->onPageFinished();
    };
    inputs.onPageError = [self](bool network) {
        if (self) self->onPageError(network);
    };
    inputs.onWebCrash = [self] {
        if (self) self->onWebCrash();
    };
    inputs.onWebStatistic = [self](const std::string& name, const std::string& message) {
        if (self) self->onWebStatistic(name, message);
    };
    inputs.onBusinessPageFinished = [self] {
        if (self) self->onBusinessPageFinished();
    };
    return inputs;
}

void NotePanel::retryAfterCrash() {
    // Cleared before rebuild(), which would otherwise choose the crash view again and keep it. In
    // the content state this now builds a fresh web view.
    m_crashed = false;
    if (m_note) rebuild(*m_note);
}

void NotePanel::onWebStarted() {
    // Kept until onBusinessPageFinished() sends it together with the page load time.
    m_webStartMs = elapsedMs();
}

void NotePanel::onPageFinished() {
    m_pageLoadMs = elapsedMs();
    if (m_note && m_note->firstLoad) {
        Toast::showSuccess();
        // The panel's own copy is cleared before the dispatch, so another finish event does not
        // show the toast again while the store has yet to pass the change back.
        m_note->firstLoad = false;
        store().dispatch(NoteUpdateAction{.firstLoad = false});
    }
    // From here on a page error still changes the load result but is no longer reported as a
    // failed load.
    m_firstLoadPending = false;
}

void NotePanel::onPageError(bool network) {
    // Set ahead of the early return: if a page finishes and a later load fails, no failure event
    // is sent, yet closing the panel reports "fail".
    m_loadResult = false;
    if (!m_firstLoadPending) return;
    const std::int64_t elapsed = elapsedMs();
    noteStatEvent("note_loading_result", Json{{"d", "loading_result"},
                                              {"loading_result", "fail"},
                                              {"content_type", contentType()},
                                              {"time_consuming", elapsed},
                                              {"error_msg", "加载失败"}});
    Brel::fail(Monitor{.msg = "加载失败",
                       .code = BrelCode::noteLoad,
                       .cost = static_cast<double>(elapsed),
                       .c1 = m_note ? m_note->fid : std::string(),
                       .c2 = m_note ? m_note->noteId : std::string(),
                       .c3 = network ? "load_neterr" : "load_other"});
}

void NotePanel::onWebCrash() {
    Brel::fail(Monitor{.msg = "webviewCrash",
                       .code = BrelCode::webviewCrash,
                       .c1 = m_note ? m_note->fid : std::string(),
                       .c2 = m_note ? m_note->noteId : std::string()});
    m_crashed = true;
    // The crashed view may be the one reporting: replace it once its call has returned.
    QPointer<NotePanel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            // With no note state yet there is no view to choose; the flag stays set for the next
            // rebuild().
            if (self && self->m_note) self->rebuild(*self->m_note);
        },
        Qt::QueuedConnection);
}

void NotePanel::onWebStatistic(const std::string& name, const std::string& message) {
    // Any name other than "webviewTrovWinCreate" is counted under the fallback code, so a new
    // statistic needs its own case here.
    Brel::success(Monitor{.msg = message,
                          .code = name == "webviewTrovWinCreate" ? BrelCode::webviewTrovWinCreate
                                                                 : BrelCode::webviewTrovWinFallback,
                          .c1 = m_note ? m_note->fid : std::string(),
                          .c2 = m_note ? m_note->noteId : std::string()});
}

void NotePanel::onBusinessPageFinished() {
    // Overrides a failure noted earlier. The start and page load times sent below are whatever has
    // been recorded so far, so they mean something only if those callbacks came first.
    m_loadResult = true;
    Brel::success(Monitor{.msg = "加载成功",
                          .code = BrelCode::noteLoad,
                          .cost = static_cast<double>(elapsedMs()),
                          .c1 = m_note ? m_note->fid : std::string(),
                          .c2 = m_note ? m_note->noteId : std::string(),
                          .c3 = std::to_string(m_webStartMs),
                          .c4 = std::to_string(m_pageLoadMs),
                          .c5 = contentType()});
}

void NotePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // There is no content widget until the first rebuild(), and a resize can come before that.
    if (m_content) m_content->setGeometry(rect());
    // Only as wide as its content: the page beside it keeps the pointer.
    m_back->setGeometry(kBackLeft, kBackTop, m_back->sizeHint().width(), NoteEntryBack::kHeight);
}

}  // namespace pelk
