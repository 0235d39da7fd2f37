// The portal backend's D-Bus exchange, against a portal played by python3-dbusmock on the
// test's own bus. No portal runs headless, so the PipeWire side is not reached here.
#include "platform/capture/portal_capture.h"

#include "core/run_sync.h"
#include "platform/capture/capture_error.h"
#include "testing/support/mock_portal.h"
#include "testing/support/private_bus.h"
#include "testing/support/wait_until.h"

#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace brimvale {
namespace {

using testing::MockPortal;
using testing::PrivateBus;
using testing::waitUntil;

// Plays the portal with the screen_capture.py mock and asks it afterwards what it saw. Each test's
// parameters set what it answers: a picture path, a stream's node and size, or a cancellation.
class MockScreenPortal {
public:
    MockScreenPortal(PrivateBus& bus, const QJsonObject& parameters)
        : portal_(bus, QStringLiteral("screen_capture.py"),
                  QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact))) {}

    // The calls the portal saw, with their options, and the sessions closed.
    QJsonObject calls() {
        // Sent over the mock's control connection, not the client's, to a test-only interface at
        // the portal's own path. The call blocks until the reply is in.
        const QDBusMessage reply = portal_.control().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                           QStringLiteral("/org/freedesktop/portal/desktop"),
                                           QStringLiteral("org.brimvale.Test"), QStringLiteral("Calls")));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // The record travels as JSON text in a single string argument. If the call failed,
        // value(0) is an invalid variant and the result is an empty object, so the checks that
        // follow fail instead of crashing.
        return QJsonDocument::fromJson(reply.arguments().value(0).toString().toUtf8()).object();
    }

private:
    MockPortal portal_;
};

// Returns the options of the first call with that name. A missing call is recorded as a test
// failure here, so callers need not check for it.
QJsonObject optionsOf(const QJsonObject& calls, const QString& name) {
    for (const QJsonValue call : calls.value(QStringLiteral("calls")).toArray()) {
        if (call.toObject().value(QStringLiteral("call")).toString() == name) {
            return call.toObject().value(QStringLiteral("options")).toObject();
        }
    }
    ADD_FAILURE() << "no " << name.toStdString() << " call";
    return {};
}

TEST(PortalCapture, AScreenshotIsReadFromTheFileTheDesktopNamesWhichIsThenRemoved) {
    PrivateBus bus;
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("Screenshot from the desktop.png"));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the first bytes look like a PNG. screenshot() hands the file's bytes on without
    // decoding them, so this is enough.
    file.write(QByteArrayLiteral("\x89PNG\r\n\x1a\nnot really"));
    file.close();
    MockScreenPortal portal(bus, {{QStringLiteral("picture"), picture}});
    PortalCapture capture(bus.connect(QStringLiteral("screen-portal-client")));
    EXPECT_EQ(runSync(capture.screenshot()), QByteArrayLiteral("\x89PNG\r\n\x1a\nnot really"));
    EXPECT_FALSE(QFile::exists(picture));
    // The handle_token was added by request(), not by screenshot(), so this also shows that the
    // shared options reach the portal.
    const QJsonObject options = optionsOf(portal.calls(), QStringLiteral("Screenshot"));
    EXPECT_EQ(options.value(QStringLiteral("interactive")), QJsonValue(false));
    EXPECT_TRUE(
        options.value(QStringLiteral("handle_token")).toString().startsWith(QStringLiteral("brimvale_")));
}

TEST(PortalCapture, ACastAsksForOneSourceOfTheKindAndOpensThePipeWireRemoteForItsNode) {
    PrivateBus bus;
    MockScreenPortal portal(bus,
                            {{QStringLiteral("node"), 57}, {QStringLiteral("size"), QJsonArray{1920, 1080}}});
    PortalCapture capture(bus.connect(QStringLiteral("screen-portal-client")));
    const PortalScreenCastStream stream =
        runSync(capture.startScreenCast(PortalCapture::SourceKind::window, false));
    EXPECT_EQ(stream.nodeID, 57U);
    EXPECT_EQ(stream.size, QSize(1920, 1080));
    // No position is configured for the mock in this test; a stream without one reads as (0, 0).
    EXPECT_EQ(stream.position, QPoint(0, 0));
    EXPECT_TRUE(stream.remote.isValid());

    capture.stopScreenCast();
    // stopScreenCast() does not wait for Close to be answered, so the record has to be polled
    // until the session shows up as closed.
    ASSERT_TRUE(waitUntil([&] {
        return !portal.calls().value(QStringLiteral("closed")).toArray().isEmpty();
    })) << "the session was not closed";
    const QJsonObject calls = portal.calls();
    const QJsonObject select = optionsOf(calls, QStringLiteral("SelectSources"));
    // SourceKind::window is sent as 2, where display would be 1.
    EXPECT_EQ(select.value(QStringLiteral("types")).toInt(), 2);        // window
    // False for showsCursor is sent as 1, where true would be 2.
    EXPECT_EQ(select.value(QStringLiteral("cursor_mode")).toInt(), 1);  // hidden
    EXPECT_EQ(select.value(QStringLiteral("multiple")), QJsonValue(false));
    EXPECT_FALSE(optionsOf(calls, QStringLiteral("CreateSession"))
                     .value(QStringLiteral("session_handle_token"))
                     .toString()
                     .isEmpty());
    QStringList order;
    for (const QJsonValue call : calls.value(QStringLiteral("calls")).toArray()) {
        order << call.toObject().value(QStringLiteral("call")).toString();
    }
    // Compares the whole list, so a repeated, extra or reordered call fails too. Closing the
    // session is recorded under its own key and does not appear here.
    EXPECT_EQ(order, (QStringList{QStringLiteral("CreateSession"), QStringLiteral("SelectSources"),
                                  QStringLiteral("Start"), QStringLiteral("OpenPipeWireRemote")}));
}

TEST(PortalCapture, ARefusalIsACaptureErrorAndLeavesNoSessionOpen) {
    PrivateBus bus;
    MockScreenPortal portal(bus, {{QStringLiteral("cancel"), true}});
    PortalCapture capture(bus.connect(QStringLiteral("screen-portal-client")));
    // The same PortalCapture serves both rounds, the screenshot first, so a refusal must leave it
    // usable for the next request.
    for (const bool cast : {false, true}) {
        try {
            if (cast) {
                runSync(capture.startScreenCast(PortalCapture::SourceKind::display, true));
            } else {
                runSync(capture.screenshot());
            }
            // Reached only when runSync() returns without throwing; an exception of another type
            // is not caught here and fails the test by itself.
            ADD_FAILURE() << "a refused request succeeded";
        } catch (const CaptureError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("The desktop did not share the screen."));
        }
    }
    // One closed session for two refusals: a screenshot opens none, and the cast closes its own
    // before it throws.
    ASSERT_TRUE(
        waitUntil([&] { return portal.calls().value(QStringLiteral("closed")).toArray().size() == 1; }));
    // A recorded SelectSources shows that the cast was refused only after its session existed,
    // which is what makes the count above meaningful. The 2 comes from passing true for
    // showsCursor.
    EXPECT_EQ(optionsOf(portal.calls(), QStringLiteral("SelectSources"))
                  .value(QStringLiteral("cursor_mode"))
                  .toInt(),
              2);
}

TEST(PortalCapture, NoPortalIsACaptureError) {
    PrivateBus bus;
    PortalCapture capture(bus.connect(QStringLiteral("screen-portal-client")));
    // Nothing plays the portal on this bus, so the method call gets an error reply and request()
    // throws without waiting for a Response, whose default limit is five minutes.
    EXPECT_THROW(runSync(capture.screenshot()), CaptureError);
}

}  // namespace
}  // namespace brimvale
