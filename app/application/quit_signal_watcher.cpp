/*
 * Carries a signal from its handler to the Qt event loop through a process-wide socket pair. The
 * handler writes the signal number as one byte, the notifier wakes on the other end, and
 * readSignals emits quitRequested for each byte. The constructor installs the handlers last, once
 * the pair exists, and the destructor undoes the steps in reverse.
 */
#include "app/application/quit_signal_watcher.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcSignals, "brimvale.QuitSignals")

constexpr std::array kWatchedSignals = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read by the event loop.
int signalPipe[2] = {-1, -1};

extern "C" void onQuitSignal(int number) {
    // write may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

}  // namespace

QuitSignalWatcher::QuitSignalWatcher(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
        qCWarning(lcSignals) << "cannot watch quit signals:" << strerror(errno);
        return;
    }
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignalWatcher::readSignals);
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kWatchedSignals) {
        ::sigaction(number, &action, nullptr);
    }
}

QuitSignalWatcher::~QuitSignalWatcher() {
    if (notifier_ == nullptr) {
        return;
    }
    // Default actions return before the descriptors close; otherwise a late signal would write to
    // a closed or reused descriptor.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : kWatchedSignals) {
        ::sigaction(number, &action, nullptr);
    }
    delete notifier_;
    notifier_ = nullptr;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void QuitSignalWatcher::readSignals() {
    unsigned char byte = 0;
    // The socket is non-blocking, so once drained read returns -1 and the loop ends instead of
    // stalling the event loop.
    while (::read(signalPipe[1], &byte, 1) == 1) {
        Q_EMIT quitRequested(byte);
    }
}

}  // namespace brimvale
