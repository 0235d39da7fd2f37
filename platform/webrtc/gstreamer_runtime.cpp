/*
 * Starts GStreamer and a GLib main loop on a detached thread at first use, then lets callers hand
 * it work. post() and repeat() wrap a function in a GSource attached to that loop's context, which
 * runs the function and frees it when the source is destroyed.
 */
#include "platform/webrtc/gstreamer_runtime.h"

#include <gst/gst.h>

#include <mutex>
#include <thread>

namespace brimvale::gstreamer {
namespace {

struct Runtime {
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
};

// Lives for the whole process: pipelines may be torn down during static destruction.
Runtime& runtime() {
    // Initialisation of a function-local static runs once even when several threads arrive
    // together, so there is a single loop thread.
    static Runtime* instance = [] {
        gst_init(nullptr, nullptr);
        auto* made = new Runtime;
        made->context = g_main_context_new();
        made->loop = g_main_loop_new(made->context, FALSE);
        std::thread([loop = made->loop, context = made->context] {
            // Makes this context the thread's default, so GLib code running here that attaches to
            // the default context lands on this loop.
            g_main_context_push_thread_default(context);
            g_main_loop_run(loop);
        }).detach();
        return made;
    }();
    return *instance;
}

gboolean runOnce(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

gboolean runRepeated(gpointer data) {
    return (*static_cast<std::function<bool()>*>(data))() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

template <typename F>
void deleteFunction(gpointer data) {
    delete static_cast<F*>(data);
}

}  // namespace

void ensureInitialized() {
    runtime();
}

void post(std::function<void()> fn) {
    GSource* source = g_idle_source_new();
    g_source_set_callback(source, runOnce, new std::function<void()>(std::move(fn)),
                          deleteFunction<std::function<void()>>);
    g_source_attach(source, runtime().context);
    // The context holds its own reference after the attach, so dropping ours leaves the source
    // alive until it is removed.
    g_source_unref(source);
}

void repeat(std::chrono::milliseconds interval, std::function<bool()> fn) {
    GSource* source = g_timeout_source_new(static_cast<guint>(interval.count()));
    g_source_set_callback(source, runRepeated, new std::function<bool()>(std::move(fn)),
                          deleteFunction<std::function<bool()>>);
    g_source_attach(source, runtime().context);
    g_source_unref(source);
}

}  // namespace brimvale::gstreamer
