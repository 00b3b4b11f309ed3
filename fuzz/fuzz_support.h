#pragma once

// Every target links this library, whose LLVMFuzzerInitialize starts what the app's
// code expects around it, once per process: the Qt application whose event loop carries
// channel calls, in-memory preferences, and an uncaught-error handler that drops the
// failures of detached work (a refused input fails such work by design).

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// Runs the posted work of one input to the end and drops the process-wide instances it
// created, so that inputs do not build on one another.
void finishInput();

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzsupport
