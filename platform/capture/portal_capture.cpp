/*
 * Talks to the desktop portal over D-Bus to take a still picture or open a PipeWire screen cast.
 * Portal methods that involve the user answer twice: the method call gets a plain reply, and the
 * outcome comes later as a Response signal on a request object, so request() pairs replyOf() with
 * a ResponseWaiter. A cast runs CreateSession, SelectSources, Start and OpenPipeWireRemote in that
 * order, each using the session path the first one returned. That path is kept in session_ until
 * stopScreenCast() closes it. Response codes are 0 for success, 1 for a refusal by the user and 2
 * for any other end, and failures leave as CaptureError.
 */
#include "platform/capture/portal_capture.h"

#include "platform/capture/capture_error.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace brimvale {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");

// The portal's source types and cursor modes.
constexpr std::uint32_t kMonitor = 1;
constexpr std::uint32_t kWindow = 2;
constexpr std::uint32_t kCursorHidden = 1;
constexpr std::uint32_t kCursorEmbedded = 2;

// QT_TRANSLATE_NOOP only marks the text for extraction and leaves the literal as it is, so the
// error carries the English sentence.
const char* const kRefused = QT_TRANSLATE_NOOP("Localizable", "The desktop did not share the screen.");
const char* const kFailed = QT_TRANSLATE_NOOP("Localizable", "The desktop could not share the screen.");

QString newToken() {
    // Id128 gives 32 hex digits without braces or dashes. The token becomes the last element of an
    // object path, where D-Bus allows only letters, digits and underscores.
    return QStringLiteral("brimvale_") + QUuid::createUuid().toString(QUuid::Id128);
}

[[noreturn]] void fail(const char* sentence) {
    throw CaptureError(QString::fromUtf8(sentence));
}

// The call's reply, once it is in.
QCoro::Task<QDBusMessage> replyOf(QDBusConnection bus, QDBusMessage call) {
    // The connection and message are taken by value, so the coroutine frame owns them while it is
    // suspended.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call));
    // A call can be finished already, for instance when it could not be sent; then there is
    // nothing to wait for.
    if (!watcher.isFinished()) {
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    }
    QDBusMessage reply = watcher.reply();
    co_return reply;
}

// Waits for one Request object's Response, or gives up after a while.
class ResponseWaiter : public QObject {
    Q_OBJECT

public:
    ResponseWaiter(QDBusConnection bus, QString path, std::chrono::milliseconds wait)
        : bus_(std::move(bus)), path_(std::move(path)) {
        bus_.connect(kService, path_, kRequest, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
        timer_.setSingleShot(true);
        // A timeout goes through the same finish() as a real answer, with code 2 and no results,
        // so callers see it as a failure and not as a refusal.
        connect(&timer_, &QTimer::timeout, this, [this] { finish(2, {}); });
        timer_.start(wait);
    }
    ~ResponseWaiter() override {
        // Must name the same service, path, interface, signal and slot as the connect above, or
        // the subscription is not found.
        bus_.disconnect(kService, path_, kRequest, QStringLiteral("Response"), this,
                        SLOT(onResponse(uint, QVariantMap)));
    }

    bool done = false;
    std::uint32_t response = 2;
    QVariantMap results;

Q_SIGNALS:
    void answered();

private Q_SLOTS:
    void onResponse(uint code, const QVariantMap& values) { finish(code, values); }

private:
    void finish(std::uint32_t code, const QVariantMap& values) {
        // The signal and the timer both end here; whichever comes first decides, and a later one
        // changes nothing.
        if (done) {
            return;
        }
        done = true;
        response = code;
        results = values;
        timer_.stop();
        // Emitted last: the coroutine waiting on it may resume from here, and it reads response
        // and results.
        Q_EMIT answered();
    }

    QDBusConnection bus_;
    QString path_;
    QTimer timer_;
};

// One stream of a Start answer: a(ua{sv}).
std::optional<PortalScreenCastStream> firstStream(const QVariant& streams) {
    if (!streams.canConvert<QDBusArgument>()) {
        return std::nullopt;
    }
    // Const matters: on a const QDBusArgument, beginStructure() and its kin pick the overloads
    // that read, not those that write.
    const QDBusArgument argument = streams.value<QDBusArgument>();
    // Checked before reading, since the extraction below assumes exactly this layout.
    if (argument.currentSignature() != QLatin1String("a(ua{sv})")) {
        return std::nullopt;
    }
    std::optional<PortalScreenCastStream> first;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint node = 0;
        QVariantMap properties;
        argument.beginStructure();
        argument >> node >> properties;
        argument.endStructure();
        // Later entries are still read through to their end, so that the argument stands at the
        // end of the array when endArray() is called.
        if (first) {
            continue;
        }
        PortalScreenCastStream stream;
        stream.nodeID = node;
        // Reads a nested structure of two ints, such as a size of (1920, 1080). A property that is
        // absent or of another type gives (0, 0).
        const auto pair = [&](const QString& key) -> QPoint {
            const QVariant value = properties.value(key);
            if (!value.canConvert<QDBusArgument>()) {
                return {};
            }
            const QDBusArgument inner = value.value<QDBusArgument>();
            int x = 0;
            int y = 0;
            inner.beginStructure();
            inner >> x >> y;
            inner.endStructure();
            return {x, y};
        };
        stream.position = pair(QStringLiteral("position"));
        const QPoint size = pair(QStringLiteral("size"));
        stream.size = QSize(size.x(), size.y());
        first = stream;
    }
    argument.endArray();
    return first;
}

}  // namespace

PortalCapture::PortalCapture(QDBusConnection bus, std::chrono::milliseconds answerWait)
    : bus_(std::move(bus)), answerWait_(answerWait) {}

PortalCapture::~PortalCapture() {
    stopScreenCast();
}

QString PortalCapture::requestPath(const QString& token) const {
    // Rebuilds the path the portal will give the request: a unique name of :1.42 loses its colon
    // and becomes 1_42, giving .../request/1_42/brimvale_ followed by the hex digits.
    const QString sender = bus_.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

QCoro::Task<PortalCapture::Answer> PortalCapture::request(const QString& interface, const QString& method,
                                                          QVariantList arguments, QVariantMap options) {
    const QString token = newToken();
    // The portal names the request object after this token, which is what lets requestPath() know
    // the path beforehand.
    options.insert(QStringLiteral("handle_token"), token);
    // Listening before the call, so an answer that comes at once is not missed.
    auto waiter = std::make_unique<ResponseWaiter>(bus_, requestPath(token), answerWait_);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    // The options map is the last argument of each portal method called through here, so callers
    // pass only what precedes it.
    arguments.append(options);
    call.setArguments(arguments);
    const QDBusMessage reply = co_await replyOf(bus_, call);
    // An error reply means no Response will follow, so this fails at once and does not wait out
    // answerWait_.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        fail(kFailed);
    }
    // The Response may have arrived while the reply was awaited. Its signal has then already
    // fired, and waiting for it would never end.
    if (!waiter->done) {
        ResponseWaiter* raw = waiter.get();
        co_await qCoro(raw, &ResponseWaiter::answered);
    }
    Answer answer{waiter->response, waiter->results};
    co_return answer;
}

QCoro::Task<QByteArray> PortalCapture::screenshot() {
    QVariantMap options;
    options.insert(QStringLiteral("interactive"), false);
    options.insert(QStringLiteral("modal"), true);
    const QVariantList arguments{QString()};
    const Answer answer = co_await request(kScreenshot, QStringLiteral("Screenshot"), arguments, options);
    if (answer.response == 1) {
        fail(kRefused);
    }
    // Without a uri in the results this is an empty URL, which is not a local file, so the check
    // below covers that case too.
    const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
    if (answer.response != 0 || !uri.isLocalFile()) {
        fail(kFailed);
    }
    QFile file(uri.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) {
        fail(kFailed);
    }
    QByteArray picture = file.readAll();
    file.close();
    if (picture.isEmpty()) {
        fail(kFailed);
    }
    // Reached only once the bytes are in memory, so the picture is not deleted before it has been
    // read.
    file.remove();
    co_return picture;
}

QCoro::Task<PortalScreenCastStream> PortalCapture::startScreenCast(SourceKind kind, bool showsCursor) {
    stopScreenCast();
    QVariantMap create;
    create.insert(QStringLiteral("session_handle_token"), newToken());
    const QVariantList none;
    const Answer created = co_await request(kScreenCast, QStringLiteral("CreateSession"), none, create);
    const QString session = created.results.value(QStringLiteral("session_handle")).toString();
    if (created.response == 1) {
        fail(kRefused);
    }
    if (created.response != 0 || session.isEmpty()) {
        fail(kFailed);
    }
    // Stored before the next request, so that the failure paths below, the destructor or a new
    // cast can close the session. The failures above have no session to close.
    session_ = session;
    // The session handle arrives as a string, but the later methods take it as a D-Bus object
    // path.
    const QDBusObjectPath sessionPath(session);

    QVariantMap select;
    // The constants are 32-bit unsigned, so the variant goes out as D-Bus type u; a plain int
    // would go out as i.
    select.insert(QStringLiteral("types"),
                  QVariant::fromValue(kind == SourceKind::window ? kWindow : kMonitor));
    select.insert(QStringLiteral("multiple"), false);
    select.insert(QStringLiteral("cursor_mode"),
                  QVariant::fromValue(showsCursor ? kCursorEmbedded : kCursorHidden));
    const QVariantList onSession{QVariant::fromValue(sessionPath)};
    const Answer selected = co_await request(kScreenCast, QStringLiteral("SelectSources"), onSession, select);
    if (selected.response != 0) {
        // Has to come before fail(), which throws.
        stopScreenCast();
        fail(selected.response == 1 ? kRefused : kFailed);
    }

    const QVariantList startArguments{QVariant::fromValue(sessionPath), QString()};
    const QVariantMap noOptions;
    const Answer started = co_await request(kScreenCast, QStringLiteral("Start"), startArguments, noOptions);
    std::optional<PortalScreenCastStream> stream =
        started.response == 0 ? firstStream(started.results.value(QStringLiteral("streams"))) : std::nullopt;
    // Empty for a non-zero response, for streams of an unexpected type and for an empty list; only
    // response 1 is reported as a refusal.
    if (!stream) {
        stopScreenCast();
        fail(started.response == 1 ? kRefused : kFailed);
    }

    // This method returns the descriptor in its own reply and makes no request object, hence
    // replyOf() and not request().
    QDBusMessage open =
        QDBusMessage::createMethodCall(kService, kPath, kScreenCast, QStringLiteral("OpenPipeWireRemote"));
    open.setArguments({QVariant::fromValue(sessionPath), QVariantMap()});
    const QDBusMessage opened = co_await replyOf(bus_, open);
    const QDBusUnixFileDescriptor remote =
        opened.type() == QDBusMessage::ReplyMessage && !opened.arguments().isEmpty()
            ? opened.arguments().constFirst().value<QDBusUnixFileDescriptor>()
            : QDBusUnixFileDescriptor();
    // An error reply, a reply without arguments and a value of another type all give a default
    // descriptor, which is invalid, so one check covers them.
    if (!remote.isValid()) {
        stopScreenCast();
        fail(kFailed);
    }
    stream->remote = remote;
    PortalScreenCastStream result = *stream;
    co_return result;
}

void PortalCapture::stopScreenCast() {
    // The exchange empties session_ first, so a second call does nothing. Close is sent without
    // waiting for its reply, which lets the destructor use this as well.
    if (const std::optional<QString> session = std::exchange(session_, std::nullopt)) {
        bus_.asyncCall(QDBusMessage::createMethodCall(kService, *session, kSession, QStringLiteral("Close")));
    }
}

}  // namespace brimvale

#include "portal_capture.moc"
