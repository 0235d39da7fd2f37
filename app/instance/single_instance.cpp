/*
 * A later start and the running instance meet at a Unix socket whose path both work out
 * separately, so both must see the same user, data folder and XDG_RUNTIME_DIR. The later start
 * uses blocking system calls: it makes its arguments absolute, frames them as one message, sends
 * it and waits for the answer. The running side works from the Qt event loop: accept takes
 * connections, readFrom gathers bytes until the message is complete, answers, and then emits the
 * arguments. Both ends check the folder's permissions and the peer's user id before file names
 * pass between them.
 */
#include "app/instance/single_instance.h"

#include "core/data_folder.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcInstance, "brimvale.SingleInstance")

constexpr char kMagic[] = "BVH1";
constexpr char kAcknowledgement[] = "BVOK";
constexpr qsizetype kHeaderBytes = 8;
// Limits two waits on the listening side: for the lock file in listen, and for an accepted
// connection to deliver its message. The later start's wait for an answer has its own, longer
// limit.
constexpr int kAnswerTimeoutMs = 5000;
// Once the running instance has the message, a slow answer means a busy window (a large file
// opening, a loaded machine), not a missing instance: a later start that gave up here would run
// a second instance over the same data.
constexpr int kBusyInstanceAnswerTimeoutMs = 60000;
// A socket path must fit sockaddr_un's 108 bytes with its terminating zero.
constexpr qsizetype kMaxSocketPathBytes = 100;

// The folder holds the socket, so it must be ours alone: a folder another user owns or can write
// to could hold a socket of theirs that receives our file names.
bool isPrivateFolder(const QByteArray& path) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link to a private folder is itself refused by
    // the S_ISDIR test below.
    if (::lstat(path.constData(), &info) != 0) {
        return false;
    }
    // 077 covers every group and other permission bit: 0700 & 077 is 0 and passes, 0755 & 077 is
    // 055 and fails.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Not TMPDIR: the application points it at a folder of its own, different in every process.
QString fallbackFolder() {
    return QStringLiteral("/tmp/brimvale-%1").arg(::geteuid());
}

// A runtime folder that is unset, relative, missing or open to others is passed over for the one
// under /tmp. The environment is read again on each call, so a change between two calls can change
// the socket's path.
QString runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(QFile::encodeName(runtime))) {
        return QDir::cleanPath(runtime);
    }
    return fallbackFolder();
}

// The data folder's path is made absolute and tidied before hashing, so "data/" and "./data" name
// the same socket. Twelve digest bytes give 24 hex digits, which keeps the file name at 40
// characters however long the folder's path is.
QString socketFileName() {
    const QString home = QDir::cleanPath(QFileInfo(dataFolder()).absoluteFilePath());
    const QByteArray digest = QCryptographicHash::hash(home.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("brimvale-%1.socket").arg(QString::fromLatin1(digest.left(12).toHex()));
}

// The kernel supplies these credentials, so they do not depend on anything the peer sends. A
// failed lookup counts as another user.
bool peerIsThisUser(int descriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return false;
    }
    return credentials.uid == ::geteuid();
}

// Owns one file descriptor and closes it on every way out of a scope. A negative value means there
// is nothing to close; copying is deleted because two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A plain connect, so a hand-over works before any QCoreApplication exists.
int connectTo(const QString& name) {
    const QByteArray path = QFile::encodeName(name);
    sockaddr_un address{};
    // With >= at least one byte of sun_path stays free, and the zero-initialised address supplies
    // the terminator there.
    if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) {
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // A missing socket file and one left by a process that ended both fail here, so callers see -1
    // whenever nobody listens.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// send may take only part of the bytes, so the loop continues from where it stopped. MSG_NOSIGNAL
// turns a peer that has closed into an error return; without it SIGPIPE would end the process.
bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written =
            ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        sent += written;
    }
    return true;
}

// Collects exactly four bytes, which may arrive in pieces. The time limit applies to each poll, so
// it starts again after a partial answer or an interrupting signal. A timeout, a closed connection
// or different bytes all give false.
bool receiveAcknowledgement(int fd) {
    QByteArray answer;
    while (answer.size() < 4) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, kBusyInstanceAnswerTimeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char buffer[4];
        const ssize_t got = ::recv(fd, buffer, static_cast<size_t>(4 - answer.size()), 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        answer.append(buffer, got);
    }
    return answer == kAcknowledgement;
}

// A lone "-" is too short to be an option and is treated as a file name.
bool isOption(const QString& argument) {
    return argument.size() > 1 && argument.startsWith(u'-');
}

// "foo:bar.pdf" is a file when one of that name exists; otherwise a scheme of two or more
// letters makes it a URL.
bool isUrlArgument(const QString& argument, const QString& workingDirectory) {
    // The + after the first letter demands a second character before the colon: "brimvale:open"
    // matches, while "c:notes" and "/tmp/a:b.pdf" do not.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    if (!scheme.match(argument).hasMatch()) {
        return false;
    }
    return !QFileInfo::exists(QDir(workingDirectory).absoluteFilePath(argument));
}

// An absolute argument ignores the working folder. The tidying is done on the text alone, so
// "docs/../report.pdf" in /work gives /work/report.pdf even when docs does not exist.
QString absolutePath(const QString& argument, const QString& workingDirectory) {
    return QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(argument));
}

// For the single argument "/tmp/a.pdf" the body is 10 bytes plus a zero, the length bytes are 00
// 00 00 0b and the whole message is 19 bytes. With no arguments the message is just the 8-byte
// header.
QByteArray encodeMessage(const QStringList& arguments) {
    QByteArray body;
    for (const QString& argument : arguments) {
        body.append(argument.toUtf8());
        body.append('\0');
    }
    QByteArray message(kMagic, 4);
    const auto length = static_cast<quint32>(body.size());
    message.append(static_cast<char>((length >> 24) & 0xff));
    message.append(static_cast<char>((length >> 16) & 0xff));
    message.append(static_cast<char>((length >> 8) & 0xff));
    message.append(static_cast<char>(length & 0xff));
    message.append(body);
    return message;
}

quint32 readLength(const QByteArray& header) {
    // The step through unsigned char matters where char is signed: a byte of 0xff would otherwise
    // widen to 0xffffffff and overwrite the other bytes of the length.
    const auto byte = [&](int i) { return static_cast<quint32>(static_cast<unsigned char>(header[i])); };
    return (byte(4) << 24) | (byte(5) << 16) | (byte(6) << 8) | byte(7);
}

// The arguments of a complete body, or nothing when it is not zero-terminated UTF-8 text.
std::optional<QStringList> decodeBody(const QByteArray& body) {
    QStringList arguments;
    // An empty body is a valid start without files, so it must be let through before the
    // terminator test, which would refuse it.
    if (body.isEmpty()) {
        return arguments;
    }
    // A final zero guarantees that every indexOf in the loop finds an end.
    if (!body.endsWith('\0')) {
        return std::nullopt;
    }
    qsizetype start = 0;
    while (start < body.size()) {
        const qsizetype end = body.indexOf('\0', start);
        // A stateless decoder reports a character cut off at the end of an argument as an error
        // instead of waiting for its remaining bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString argument = decoder.decode(QByteArrayView(body).sliced(start, end - start));
        if (decoder.hasError()) {
            return std::nullopt;
        }
        arguments.append(std::move(argument));
        start = end + 1;
    }
    return arguments;
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

// The server is a child of this object, so QObject's destructor deletes it and with that stops
// listening.
SingleInstance::~SingleInstance() = default;

// The limit is tested on encoded bytes, as a non-ASCII folder takes more bytes than characters.
// With the 40-byte name and the slash, a runtime folder of up to 59 bytes fits; the fallback path
// needs at most 65.
QString SingleInstance::socketName() {
    const QString name = socketFileName();
    const QString preferred = runtimeFolder() + u'/' + name;
    if (QFile::encodeName(preferred).size() <= kMaxSocketPathBytes) {
        return preferred;
    }
    return fallbackFolder() + u'/' + name;
}

// All arguments are examined before the socket is touched, so an option anywhere before "--" stops
// the hand-over with nothing sent.
bool SingleInstance::handOver(const QStringList& arguments) {
    const QString workingDirectory = QDir::currentPath();
    QStringList forwarded;
    bool endOfOptions = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The "--" itself need not be sent: "-dash.zip" after it travels as "/work/-dash.zip",
        // which the receiver cannot mistake for an option.
        if (!endOfOptions && argument == u"--") {
            endOfOptions = true;
            continue;
        }
        if (!endOfOptions && isOption(argument)) {
            return false;
        }
        forwarded.append(
            isUrlArgument(argument, workingDirectory) ? argument : absolutePath(argument, workingDirectory));
    }
    const QString name = socketName();
    // The folder is checked but not created here; if it is missing, no instance listens in it.
    if (!isPrivateFolder(QFile::encodeName(QFileInfo(name).path()))) {
        return false;
    }
    const QByteArray message = encodeMessage(forwarded);
    if (message.size() - kHeaderBytes > kMaxMessageBytes) {
        qCWarning(lcInstance) << "too many arguments to hand over; starting a new instance";
        return false;
    }
    const Descriptor socket(connectTo(name));
    if (socket.get() < 0 || !peerIsThisUser(socket.get())) {
        return false;
    }
    return sendAll(socket.get(), message) && receiveAcknowledgement(socket.get());
}

// Calling this again while listening changes nothing and returns true.
bool SingleInstance::listen() {
    if (server_ != nullptr && server_->isListening()) {
        return true;
    }
    const QString name = socketName();
    const QString folder = QFileInfo(name).path();
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // The result of mkdir is not needed: whether the folder was just made, already existed or
    // could not be made, this check decides on what is there now.
    if (!isPrivateFolder(QFile::encodeName(folder))) {
        qCWarning(lcInstance).noquote()
            << "the folder" << folder
            << "is not private to this user; files opened later start a new instance";
        return false;
    }
    // Two starts at the same moment must not both take the name.
    QLockFile lock(name + QStringLiteral(".lock"));
    // The lock is held until this method returns, so it covers the probe, the removal of a dead
    // socket and the taking of the name as one step.
    if (!lock.tryLock(kAnswerTimeoutMs)) {
        return false;
    }
    // exists follows links and is false for a dangling one, which would still occupy the name;
    // hence the second test.
    if (QFileInfo::exists(name) || QFileInfo(name).isSymLink()) {
        const Descriptor probe(connectTo(name));
        if (probe.get() >= 0) {
            return false;
        }
        // Left behind by an instance that ended without closing it.
        QLocalServer::removeServer(name);
    }
    auto* server = new QLocalServer(this);
    // Must come before listen, because the access rights are applied when the socket is created.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        qCWarning(lcInstance).noquote() << "cannot listen for hand-overs:" << server->errorString();
        delete server;
        return false;
    }
    // Set only after listening succeeded, so a failed attempt can be repeated.
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

bool SingleInstance::isListening() const {
    return server_ != nullptr && server_->isListening();
}

void SingleInstance::accept() {
    // Several connections may be waiting by the time this runs, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peerIsThisUser(static_cast<int>(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that says nothing is not kept open.
        QTimer::singleShot(kAnswerTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Bytes that arrived before readyRead was connected may raise no further signal, so they
        // are read now.
        if (socket->bytesAvailable() > 0) {
            readFrom(socket);
        }
    }
}

// Runs once for each arrival of bytes and may see any fraction of a message. What has come so far
// is kept in a property of the socket, so each connection has its own buffer and it goes away with
// the socket.
void SingleInstance::readFrom(QLocalSocket* socket) {
    const auto drop = [socket] {
        // Cutting the signals first prevents another call for this socket, but also removes the
        // deleteLater tied to disconnected, which is why it is called explicitly below.
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    };
    QByteArray buffer = socket->property("handOverBuffer").toByteArray();
    buffer.append(socket->readAll());
    if (buffer.size() >= 4 && !buffer.startsWith(kMagic)) {
        drop();
        return;
    }
    if (buffer.size() < kHeaderBytes) {
        socket->setProperty("handOverBuffer", buffer);
        return;
    }
    const quint32 length = readLength(buffer);
    // The length is judged before more of the body is awaited. Bytes beyond it are refused too,
    // since a connection carries one message: length 2 with a 4-byte body gives 12 bytes where 10
    // are allowed.
    if (length > static_cast<quint32>(kMaxMessageBytes) || buffer.size() > kHeaderBytes + length) {
        drop();
        return;
    }
    if (buffer.size() < kHeaderBytes + length) {
        socket->setProperty("handOverBuffer", buffer);
        return;
    }
    const auto arguments = decodeBody(buffer.sliced(kHeaderBytes));
    if (!arguments) {
        drop();
        return;
    }
    socket->setProperty("handOverBuffer", QVariant());
    // Later bytes on this connection must not be read as a second message.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    // The answer goes before the files are opened: opening them may take the window seconds.
    socket->write(kAcknowledgement, 4);
    socket->flush();
    // This lets bytes still waiting to be written go out before closing, whereas abort would
    // discard the answer.
    socket->disconnectFromServer();
    Q_EMIT argumentsReceived(*arguments);
}

// Follows the same rules for "--" and URLs as handOver, but steps over an option and carries on:
// "--smoke a.pdf" yields the one file.
QList<QUrl> SingleInstance::urlsFromArguments(const QStringList& arguments, const QString& workingDirectory) {
    QList<QUrl> urls;
    bool endOfOptions = false;
    for (const QString& argument : arguments) {
        if (!endOfOptions && argument == u"--") {
            endOfOptions = true;
            continue;
        }
        if (!endOfOptions && isOption(argument)) {
            continue;
        }
        if (isUrlArgument(argument, workingDirectory)) {
            // Text that looks like a URL but does not parse strictly is left out; it is not tried
            // as a file name.
            const QUrl url(argument, QUrl::StrictMode);
            if (url.isValid()) {
                urls.append(url);
            }
            continue;
        }
        // fromLocalFile keeps characters such as # as part of the path, where parsing the text as
        // a URL would start a fragment.
        urls.append(QUrl::fromLocalFile(absolutePath(argument, workingDirectory)));
    }
    return urls;
}

}  // namespace brimvale
