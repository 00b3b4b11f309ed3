// libmpv and the codec, scaling and GPU libraries it brings (some 230 of them) take
// longer to load than the whole window takes to show. The engine therefore does not
// link it: its entry points are looked up the first time a core is made, off the UI
// thread, and each call here goes on to libmpv's own.
#include <dlfcn.h>
#include <mpv/client.h>
#include <mpv/render.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// The versioned name ties the engine to the library's major ABI version 2, which the headers used
// here must match.
constexpr const char* kLibrary = "libmpv.so.2";

// Holds the library handle and one function pointer per entry point, each named after the function
// it stands for.
struct LibmpvEntries {
    void* handle = nullptr;
// Takes the pointer type from the mpv headers, so it cannot drift from the declaration. For
// mpv_free it yields a member mpv_free of type void (*)(void*), null until resolved. The leading
// :: names the global function rather than the member being declared.
#define PELK_MPV_ENTRY(name) decltype(&::name) name = nullptr;
// The single list of entry points, expanded once to declare the members and once to look them up.
// A function added here also needs a forwarder in the extern "C" block below, since that is what
// the engine's calls reach.
#define PELK_MPV_ENTRIES(X)                   \
    X(mpv_create)                             \
    X(mpv_initialize)                         \
    X(mpv_terminate_destroy)                  \
    X(mpv_set_option_string)                  \
    X(mpv_error_string)                       \
    X(mpv_free)                               \
    X(mpv_free_node_contents)                 \
    X(mpv_get_property)                       \
    X(mpv_get_property_async)                 \
    X(mpv_get_property_string)                \
    X(mpv_set_property_async)                 \
    X(mpv_command_node_async)                 \
    X(mpv_observe_property)                   \
    X(mpv_set_wakeup_callback)                \
    X(mpv_wait_event)                         \
    X(mpv_render_context_create)              \
    X(mpv_render_context_free)                \
    X(mpv_render_context_render)              \
    X(mpv_render_context_set_update_callback) \
    X(mpv_render_context_update)
    PELK_MPV_ENTRIES(PELK_MPV_ENTRY)
#undef PELK_MPV_ENTRY
};

// Loaded once, by whichever thread asks first; none when the library or one of its
// entry points is missing.
const LibmpvEntries* libmpvEntries() {
    // Initialising a local static runs the lambda once, and other threads arriving meanwhile wait
    // for it. A failure is kept as well: null stays the answer until the process ends, with no
    // second attempt.
    static const LibmpvEntries* loaded = []() -> const LibmpvEntries* {
        // Static, because the pointer returned below must outlive the lambda.
        static LibmpvEntries api;
        // RTLD_NOW binds the library's undefined functions here, so a broken installation shows up
        // as a failed load and not in the middle of playback. RTLD_LOCAL keeps its symbols from
        // serving libraries loaded later.
        api.handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!api.handle) {
            std::fprintf(stderr, "pelk: cannot load %s: %s\n", kLibrary, dlerror());
            return nullptr;
        }
        bool complete = true;
// Looks the name up through the library's own handle, which finds libmpv's function and not the
// forwarder of the same name below. The lookup comes before the test, so the remaining entries are
// still resolved after one is missing.
#define PELK_MPV_RESOLVE(name)                                                 \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(api.handle, #name)); \
    complete = complete && api.name;
        PELK_MPV_ENTRIES(PELK_MPV_RESOLVE)
#undef PELK_MPV_RESOLVE
        if (!complete) std::fprintf(stderr, "pelk: %s lacks entry points the engine needs\n", kLibrary);
        // One missing entry rejects the whole table, so users of a non-null table need not check
        // single pointers. The library is not closed, which keeps the pointers valid for the life
        // of the process.
        return complete ? &api : nullptr;
    }();
    return loaded;
}

// Every call but mpv_create needs a core, which only a loaded library makes.
const LibmpvEntries& loadedLibmpv() {
    const auto* api = libmpvEntries();
    // Reaching this without a library means a caller went on after mpv_create returned null;
    // stopping here beats calling through a null pointer.
    if (!api) std::abort();
    return *api;
}

}  // namespace

extern "C" {

// The first call pays for loading the library, so it belongs on a thread that may block; CoreMaker
// makes it on a job's thread. Null covers both a failed load and libmpv's own failure, and
// CoreMaker turns either into a PlatformException.
mpv_handle* mpv_create(void) {
    const auto* api = libmpvEntries();
    return api ? api->mpv_create() : nullptr;
}
int mpv_initialize(mpv_handle* ctx) {
    return loadedLibmpv().mpv_initialize(ctx);
}
void mpv_terminate_destroy(mpv_handle* ctx) {
    loadedLibmpv().mpv_terminate_destroy(ctx);
}
int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data) {
    return loadedLibmpv().mpv_set_option_string(ctx, name, data);
}
// Also works without the library, so error reporting cannot abort. The fallback is a string
// literal, and callers must not free the result in either case.
const char* mpv_error_string(int error) {
    const auto* api = libmpvEntries();
    return api ? api->mpv_error_string(error) : "libmpv is not loaded";
}
// Memory that libmpv allocated, such as the text from mpv_get_property_string, has to go back
// through libmpv's own function and not through free or delete.
void mpv_free(void* data) {
    loadedLibmpv().mpv_free(data);
}
void mpv_free_node_contents(mpv_node* node) {
    loadedLibmpv().mpv_free_node_contents(node);
}
int mpv_get_property(mpv_handle* ctx, const char* name, mpv_format format, void* data) {
    return loadedLibmpv().mpv_get_property(ctx, name, format, data);
}
int mpv_get_property_async(mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format) {
    return loadedLibmpv().mpv_get_property_async(ctx, reply_userdata, name, format);
}
char* mpv_get_property_string(mpv_handle* ctx, const char* name) {
    return loadedLibmpv().mpv_get_property_string(ctx, name);
}
int mpv_set_property_async(mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format,
                           void* data) {
    return loadedLibmpv().mpv_set_property_async(ctx, reply_userdata, name, format, data);
}
int mpv_command_node_async(mpv_handle* ctx, uint64_t reply_userdata, mpv_node* args) {
    return loadedLibmpv().mpv_command_node_async(ctx, reply_userdata, args);
}
int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name, mpv_format format) {
    return loadedLibmpv().mpv_observe_property(mpv, reply_userdata, name, format);
}
void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d) {
    loadedLibmpv().mpv_set_wakeup_callback(ctx, cb, d);
}
mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout) {
    return loadedLibmpv().mpv_wait_event(ctx, timeout);
}
// The context stored in res is libmpv's own pointer with no wrapper around it, so the render
// forwarders below can pass it straight on.
int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params) {
    return loadedLibmpv().mpv_render_context_create(res, mpv, params);
}
void mpv_render_context_free(mpv_render_context* ctx) {
    loadedLibmpv().mpv_render_context_free(ctx);
}
int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params) {
    return loadedLibmpv().mpv_render_context_render(ctx, params);
}
// The callback goes over unchanged, so libmpv calls the engine's function directly with
// callback_ctx.
void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx) {
    loadedLibmpv().mpv_render_context_set_update_callback(ctx, callback, callback_ctx);
}
uint64_t mpv_render_context_update(mpv_render_context* ctx) {
    return loadedLibmpv().mpv_render_context_update(ctx);
}

}  // extern "C"

#undef PELK_MPV_ENTRIES
