#pragma once

#include <QUrl>
#include <functional>
#include <memory>
#include <string>

#include "pelk_video_paly/biz/note/note_page_host.h"
#include "toolkit/async/subscription.h"
#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace pelk {

// The player's side of the note page's JSON message protocol, one per window, on both
// kinds of web view. The page sends REQUESTs ({"type", "id", "method", "data"}), which
// are answered with RESPONSEs ({"id", "method", "data" or "error", "type"}), and
// BROADCASTs, which are run without an answer. Only the note page's own origin is
// heard; nothing the page sends or receives is logged.
class WebBridgeWindows {
public:
    using Callback = std::function<void()>;

    // The Windows note web view, once its engine is up: answers go to `channel`, and
    // everything it hears is received. Replaces an earlier attachment.
    void attach(std::shared_ptr<NoteWebMessageChannel> channel, Callback renderStart, Callback renderFinish);
    // The script-channel note web view (macOS, Linux): answers run as a delivery script in it.
    void attachScriptView(std::shared_ptr<NoteScriptView> view, Callback renderFinish);
    // The script-channel view is held weakly: once its owner drops it, answers go
    // nowhere. Detaching forgets it at once (only when it is still the attached one).
    void detachScriptView(const NoteScriptView* view);

    // The address the note web view shows now (asked to load, or changed to): the
    // origin every message is checked against.
    void setPageUrl(const QUrl& url);

    // One message from the page, as the engine handed it over.
    void receive(const toolkit::Json& message);

    // The script-channel view, for the methods that act on it; none when absent.
    std::shared_ptr<NoteScriptView> scriptView() const { return m_scriptView.lock(); }
    void renderStarted() const;
    void renderFinished() const;

private:
    bool fromNotePage() const;
    [[nodiscard]] toolkit::Task<void> handleRequest(toolkit::Json message);
    void send(toolkit::Json response);

    std::shared_ptr<NoteWebMessageChannel> m_channel;
    toolkit::Subscription m_channelSubscription;
    std::weak_ptr<NoteScriptView> m_scriptView;
    Callback m_renderStart;
    Callback m_renderFinish;
    QUrl m_pageUrl;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// Whether `url` is on the note page's origin (scheme, host and port).
bool isNotePageOrigin(const QUrl& url);

// The window's bridge.
WebBridgeWindows& webBridgeWin();

// The script that hands `json` to the page's `onReceiveMacWebViewMessage`: the text is
// written as a string literal the page reads back exactly as it was.
std::string noteDeliveryScript(const std::string& json);

}  // namespace pelk
