#pragma once

#include <QObject>

#include <functional>

namespace brimvale {

// The one thread that moves every shell's bytes: pseudo-terminal masters and process exits are
// watched there by socket notifiers, so an idle shell costs no wake-ups and no thread of its own.
// Started on first use; stopped, its loop quit and joined, as the application object goes away.
class TerminalIOThread {
public:
    // Lives on the thread: the context for notifiers and queued calls.
    static QObject* context();
    static bool isCurrentThread();
    // Queues fn on the thread, even from the thread itself.
    static void post(std::function<void()> fn);
    // Runs fn on the thread and waits for it; runs it at once on the thread itself.
    static void runAndWait(const std::function<void()>& fn);
};

}  // namespace brimvale
