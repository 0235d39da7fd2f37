/*
 * Owns the server's thread and the core object living on it, and passes calls on to that core.
 * Starting, stopping and closing connections touch sockets, so they hop to the server's thread and
 * wait; routing and record calls go straight through, since the core guards that data with a
 * mutex. The constructor returns only once the port is known.
 */
#include "testing/standin/standin_server.h"

#include "core/error.h"
#include "testing/standin/standin_server_core.h"

#include <QSslConfiguration>
#include <QThread>

namespace brimvale::testing {
namespace {

// Runs `job` on the server's thread and waits for it; straight away when already there (a
// handler calling back into the server).
template <typename Job>
void onServerThread(QObject* core, Job&& job) {
    // A blocking queued call to the current thread would wait for itself for ever, hence the
    // direct call.
    if (QThread::currentThread() == core->thread()) {
        job();
        return;
    }
    QMetaObject::invokeMethod(core, std::forward<Job>(job), Qt::BlockingQueuedConnection);
}

}  // namespace

StandInServer::StandInServer(const QString& certificateFolder, quint16 port, Certificates certificates)
    : certificate_(certificates == Certificates::kept ? TestCertificate::kept(certificateFolder)
                                                      : TestCertificate::create(certificateFolder)),
      thread_(std::make_unique<QThread>()) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate_.certificate());
    tls.setPrivateKey(certificate_.privateKey());
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setProtocol(QSsl::TlsV1_2OrLater);

    thread_->setObjectName(QStringLiteral("standin-server"));
    // No parent, since Qt does not move an object that has one to another thread; the core is
    // therefore deleted by hand.
    core_ = new StandInServerCore(tls);
    core_->moveToThread(thread_.get());
    // The thread must run before the first blocking call, which its event loop has to answer.
    thread_->start();
    QString failure;
    onServerThread(core_, [this, port, &failure] {
        port_ = core_->start(port);
        if (port_ == 0) {
            failure = core_->errorString();
        }
    });
    if (port_ == 0) {
        // The throw below keeps the destructor from running, so the core and the thread are ended
        // here. A QThread must not be destroyed while it runs.
        onServerThread(core_, [this] { delete core_; });
        thread_->quit();
        thread_->wait();
        throw Error(QStringLiteral("The stand-in server could not listen on 127.0.0.1:%1 (%2).")
                        .arg(port)
                        .arg(failure));
    }
}

StandInServer::~StandInServer() {
    // The core dies on its own thread, before the event loop ends. Destroy the server from another
    // thread: a thread cannot wait for its own end.
    onServerThread(core_, [this] {
        core_->stop();
        delete core_;
    });
    thread_->quit();
    thread_->wait();
}

QString StandInServer::origin() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(port_);
}

QUrl StandInServer::url(const QString& path) const {
    return QUrl(origin() + path);
}

void StandInServer::route(const QByteArray& method, const QString& path, Handler handler) {
    core_->route(method, path, std::move(handler));
}

void StandInServer::setFallback(Handler handler) {
    core_->setFallback(std::move(handler));
}

void StandInServer::routeWebSocket(const QString& path, WebSocketRoute route) {
    core_->routeWebSocket(path, std::move(route));
}

void StandInServer::enqueue(const QByteArray& method, const QString& path, HttpResponse response) {
    core_->enqueue(method, path, std::move(response));
}

int StandInServer::connectionCount() const {
    return core_->connectionCount();
}

int StandInServer::requestCount() const {
    return core_->requestCount();
}

std::vector<HttpRequest> StandInServer::requests() const {
    return core_->requests();
}

void StandInServer::clearRecord() {
    core_->clearRecord();
}

void StandInServer::closeConnections() {
    onServerThread(core_, [this] { core_->closeConnections(); });
}

}  // namespace brimvale::testing
