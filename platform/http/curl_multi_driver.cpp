/*
 * Runs libcurl's multi handle from Qt's event loop. libcurl reports through onSocket and onTimeout
 * what it waits for; these become socket notifiers and a single-shot timer, and both lead back
 * into act, which lets libcurl work and then hands out results through collectFinished. running_
 * ties an added easy handle to its done, and whoever takes the entry out settles whether done is
 * called: collectFinished and the destructor call it, remove does not. Nothing here is locked, so
 * it must all stay on one thread.
 */
#include "platform/http/curl_multi_driver.h"

#include "platform/dispatch/network_thread.h"
#include "platform/process/inherited_descriptors.h"

#include <QSocketNotifier>

#include <algorithm>
#include <utility>

namespace brimvale {

namespace {

// Touched on the network thread only.
CurlMultiDriver* theDriver = nullptr;
// Stays true once set, so a late current() gets nullptr instead of a second driver on a stopping
// thread.
bool driverEnded = false;

}  // namespace

CurlMultiDriver* CurlMultiDriver::current() {
    if (theDriver == nullptr && !driverEnded) {
        // A child of the thread's context: destroyed on the thread as it stops.
        theDriver = new CurlMultiDriver(NetworkThread::instance().context());
    }
    return theDriver;
}

CurlMultiDriver::CurlMultiDriver(QObject* parent) : QObject(parent) {
    // Its wake-up pair is opened without close-on-exec.
    markOpenedCloseOnExec([this] { multi_ = curl_multi_init(); });
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlMultiDriver::onSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlMultiDriver::onTimeout);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
    curl_multi_setopt(multi_, CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

CurlMultiDriver::~CurlMultiDriver() {
    theDriver = nullptr;
    driverEnded = true;
    // Swapped out before the first done runs, so a done that calls remove finds no entry and
    // cannot disturb the map being walked. Every handle leaves the multi handle before any done is
    // called.
    std::unordered_map<CURL*, Done> abandoned;
    abandoned.swap(running_);
    for (auto& [easy, done] : abandoned) {
        curl_multi_remove_handle(multi_, easy);
    }
    for (auto& [easy, done] : abandoned) {
        done(std::nullopt);
    }
    // Comes last, once the easy handles are out. libcurl may still report sockets it closes here,
    // and unwatch needs sockets_ alive for that.
    curl_multi_cleanup(multi_);
}

bool CurlMultiDriver::add(CURL* easy, Done done) {
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        return false;
    }
    // No result can slip in before this entry exists: results are read only in collectFinished,
    // never inside curl_multi_add_handle.
    running_.emplace(easy, std::move(done));
    return true;
}

void CurlMultiDriver::remove(CURL* easy) {
    if (running_.erase(easy) > 0) {
        curl_multi_remove_handle(multi_, easy);
    }
}

int CurlMultiDriver::onSocket(CURL*, curl_socket_t socket, int what, void* user, void*) {
    auto* self = static_cast<CurlMultiDriver*>(user);
    if (what == CURL_POLL_REMOVE) {
        self->unwatch(socket);
    } else {
        self->watch(socket, what);
    }
    return 0;
}

int CurlMultiDriver::onTimeout(CURLM*, long milliseconds, void* user) {
    auto* self = static_cast<CurlMultiDriver*>(user);
    // libcurl must not be called back from inside this call: even a zero timeout goes through
    // the loop.
    if (milliseconds < 0) {
        self->timer_.stop();
    } else {
        // Capped at a day, 86400000 ms, so that the long fits the timer's int.
        self->timer_.start(int(std::min<long>(milliseconds, 24L * 3600 * 1000)));
    }
    return 0;
}

void CurlMultiDriver::watch(curl_socket_t socket, int what) {
    Watch& watch = sockets_[socket];
    const bool wantsRead = (what & CURL_POLL_IN) != 0;
    const bool wantsWrite = (what & CURL_POLL_OUT) != 0;
    if (wantsRead && watch.read == nullptr) {
        watch.read = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this);
        connect(watch.read, &QSocketNotifier::activated, this, [this, socket] { act(socket, CURL_CSELECT_IN); });
    }
    if (wantsWrite && watch.write == nullptr) {
        watch.write = new QSocketNotifier(qintptr(socket), QSocketNotifier::Write, this);
        connect(watch.write, &QSocketNotifier::activated, this, [this, socket] { act(socket, CURL_CSELECT_OUT); });
    }
    // A direction no longer wanted is switched off but kept for later: going from in and out to in
    // alone disables the write notifier, which would otherwise keep firing while the socket is
    // writable.
    if (watch.read != nullptr) {
        watch.read->setEnabled(wantsRead);
    }
    if (watch.write != nullptr) {
        watch.write->setEnabled(wantsWrite);
    }
}

void CurlMultiDriver::unwatch(curl_socket_t socket) {
    const auto found = sockets_.find(socket);
    if (found == sockets_.end()) {
        return;
    }
    // Disabled at once, since libcurl closes the socket and its number may come back for a new
    // one before the loop deletes these; deleted later, since one of them may be the caller.
    for (QSocketNotifier* notifier : {found->second.read, found->second.write}) {
        if (notifier != nullptr) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    sockets_.erase(found);
}

void CurlMultiDriver::act(curl_socket_t socket, int events) {
    int running = 0;
    curl_multi_socket_action(multi_, socket, events, &running);
    collectFinished();
}

void CurlMultiDriver::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // Both values are copied first, because the message is no longer valid after
        // curl_multi_remove_handle.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        const auto found = running_.find(easy);
        if (found == running_.end()) {
            continue;
        }
        // Moved out and erased before the call, so done may add the same handle again without
        // meeting its old entry.
        Done done = std::move(found->second);
        running_.erase(found);
        curl_multi_remove_handle(multi_, easy);
        done(code);
    }
}

}  // namespace brimvale
