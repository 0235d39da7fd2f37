#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <unordered_map>

#include <curl/curl.h>

class QSocketNotifier;

namespace brimvale {

// One libcurl multi handle driven by the network thread's event loop: libcurl names the sockets
// it waits on and a timeout, the loop watches them and calls back. Every transfer of the process
// shares its connection cache, so a second request to an origin reuses the first one's
// connection. Used on the network thread only.
class CurlMultiDriver : public QObject {
public:
    // Called once per added handle, after it left the multi handle: with libcurl's result, or
    // with nullopt when the network thread stopped first.
    using Done = std::function<void(std::optional<CURLcode>)>;

    // At most this many connections to one host at a time; more transfers wait for one.
    static constexpr long kConnectionsPerHost = 16;

    // The process's driver, made on first use; nullptr once the network thread is stopping.
    static CurlMultiDriver* current();

    ~CurlMultiDriver() override;

    // Starts `easy`; false (and `done` is not called) when libcurl refuses it.
    bool add(CURL* easy, Done done);
    // Takes `easy` out at once, without calling its `done`; the caller cleans it up.
    void remove(CURL* easy);

private:
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    explicit CurlMultiDriver(QObject* parent);

    static int onSocket(CURL* easy, curl_socket_t socket, int what, void* user, void* socketUser);
    static int onTimeout(CURLM* multi, long milliseconds, void* user);

    void watch(curl_socket_t socket, int what);
    void unwatch(curl_socket_t socket);
    void act(curl_socket_t socket, int events);
    void collectFinished();

    CURLM* multi_ = nullptr;
    QTimer timer_;
    std::unordered_map<curl_socket_t, Watch> sockets_;
    std::unordered_map<CURL*, Done> running_;
};

}  // namespace brimvale
