#pragma once

#include <exception>
#include <functional>
#include <string>

#include "toolkit/async/subscription.h"
#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace pelk {

// What the note page bridge needs from the web view that shows the note page. The
// note web views implement one of the two, depending on how their engine lets the
// page and the player talk.

// Engines with a web-message channel of their own (the Windows engines, behind the
// web-view facade): the bridge posts its answers as text messages and hears the
// page's messages on a stream.
class NoteWebMessageChannel {
public:
    virtual ~NoteWebMessageChannel() = default;

    // Posts `text` to the page as a web message.
    [[nodiscard]] virtual toolkit::Task<void> postWebMessage(std::string text) = 0;
    // Every message the page posts, as the engine hands it over (normally a text);
    // a failure of the channel goes to `onError`. Cancelling the subscription stops both.
    virtual toolkit::Subscription onWebMessage(std::function<void(const toolkit::Json&)> onMessage,
                                               std::function<void(std::exception_ptr)> onError) = 0;
};

// Engines where the page reaches the player through a script channel and hears back
// through a script the player runs in it (WebKit, Qt WebEngine). The view registers
// the "macWebView" channel and hands what arrives on it to the bridge.
class NoteScriptView {
public:
    virtual ~NoteScriptView() = default;

    // Runs `script` in the page's main frame.
    [[nodiscard]] virtual toolkit::Task<void> runJavaScript(std::string script) = 0;
    // A mouse-down at the view's origin, so that the page takes the keyboard focus.
    [[nodiscard]] virtual toolkit::Task<void> sendMouseDownEvent() = 0;
};

}  // namespace pelk
