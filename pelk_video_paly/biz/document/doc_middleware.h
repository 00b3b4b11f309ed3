#pragma once

#include <variant>

#include "toolkit/store/store.h"

namespace pelk {

// The document feature's link in the application store's middleware chain. It hands
// every action on unchanged; it is a template so that it can sit in the chain of the
// store whose state holds the document slice.
template <class S, class Extra = std::monostate>
toolkit::Middleware<S, Extra> docMiddlware() {
    return toolkit::passThroughMiddleware<S, Extra>();
}

}  // namespace pelk
