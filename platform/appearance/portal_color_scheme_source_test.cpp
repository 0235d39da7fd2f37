/*
 * Runs the colour-scheme source against a fake portal on a private bus, with portal and client on
 * separate connections. Both are served by the event loop of the test's own thread, so nothing is
 * answered or received until waitFor runs it. Each test sets the portal's answer or failure,
 * publishes it, and then waits for the preference the source ends up with.
 */
#include "platform/appearance/portal_color_scheme_source.h"

#include "testing/support/private_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

using testing::PrivateBus;

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

// Runs the event loop until `done` holds or a generous deadline passes; the caller checks.
bool waitFor(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(10000);
    // The condition is tested before any event is processed, so one that already holds returns at
    // once.
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asked once more, so a condition met in the last pass counts even if the deadline ran out
    // during it.
    return done();
}

// Adds one D-Bus variant layer; nesting the call gives the double wrapping that some portals send.
QVariant variant(const QVariant& value) {
    return QVariant::fromValue(QDBusVariant(value));
}

// The portal's Settings interface, answering Read with what the test puts in `answer`.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortal(QDBusConnection connection) : connection_(std::move(connection)) {}

    bool publish() {
        // The object is registered before the name, so a client that sees the service appear also
        // finds the object behind it.
        return connection_.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
               connection_.registerService(kService);
    }

    void announce(const QString& nameSpace, const QString& key, const QVariant& value) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
        // The third argument has to travel as a variant, since the source's slot is connected with
        // a QDBusVariant there.
        signal << nameSpace << key << variant(value);
        connection_.send(signal);
    }

    // Holds two layers because Read returns the outer one as its own result type: the client
    // receives a variant that contains another variant, which contains the number.
    QVariant answer = variant(variant(0u));
    QString failure;
    int reads = 0;

public Q_SLOTS:
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        // Counted before the failure check, so refused reads count too and a test can wait for
        // one.
        ++reads;
        if (!failure.isEmpty()) {
            // Once an error reply has been sent, Qt ignores the slot's return value, so the empty
            // variant never reaches the client.
            sendErrorReply(failure, QStringLiteral("No such setting"));
            return {};
        }
        if (nameSpace != u"org.freedesktop.appearance" || key != u"color-scheme") {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("unknown"));
            return {};
        }
        return qvariant_cast<QDBusVariant>(answer);
    }

private:
    QDBusConnection connection_;
};

TEST(PortalColorSchemeSource, ReadsPortalValues) {
    struct Case {
        QVariant value;
        std::optional<ColorScheme> expected;
        const char* why;
    };
    // The accepted rows differ in wrapping and signedness only. The text and the boolean would
    // both convert to 1, so they show that the type decides before the number does.
    const Case cases[] = {
        {variant(variant(1u)), ColorScheme::preferDark, "the answer of Read, wrapped twice"},
        {variant(2u), ColorScheme::preferLight, "wrapped once"},
        {QVariant(0u), ColorScheme::noPreference, "bare"},
        {variant(1), ColorScheme::preferDark, "a signed integer"},
        {variant(3u), std::nullopt, "a value the setting does not define"},
        {variant(QStringLiteral("1")), std::nullopt, "a text"},
        {variant(true), std::nullopt, "a boolean"},
        {QVariant(), std::nullopt, "nothing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortalColorSchemeSource::fromPortalValue(c.value), c.expected) << c.why;
    }
}

// Each test gets a bus of its own and a portal not yet published, so it can choose the answer
// before the service name appears.
class PortalColorSchemeSourceTest : public ::testing::Test {
protected:
    // Declared before the portal, whose initializer takes a connection from it; members are
    // destroyed in reverse, so the bus also outlives the portal.
    PrivateBus bus_;
    FakePortal portal_{bus_.connect("portal")};
};

TEST_F(PortalColorSchemeSourceTest, ReadsThePreferenceAndFollowsItsChanges) {
    portal_.answer = variant(variant(1u));
    ASSERT_TRUE(portal_.publish());
    PortalColorSchemeSource source(bus_.connect("client"));
    int changes = 0;
    // Connecting after construction misses nothing: the first reply is handled only once the event
    // loop runs, in the waitFor below.
    QObject::connect(&source, &ColorSchemeSource::colorSchemeChanged, [&changes] { ++changes; });

    EXPECT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::preferDark; }));
    EXPECT_EQ(changes, 1);

    // Other settings are not the colour scheme; the light announcement after them tells when
    // all three have been delivered.
    portal_.announce("org.freedesktop.appearance", "accent-color", 2u);
    portal_.announce("org.gnome.desktop.interface", "color-scheme", 2u);
    portal_.announce("org.freedesktop.appearance", "color-scheme", 2u);
    EXPECT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::preferLight; }));
    EXPECT_EQ(changes, 2);

    portal_.announce("org.freedesktop.appearance", "color-scheme", 0u);
    // Value 0 is a stated answer and not a missing one, so going from light to no preference is a
    // change like any other.
    EXPECT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::noPreference; }));
    EXPECT_EQ(changes, 3);
}

TEST_F(PortalColorSchemeSourceTest, FailedReadIsNoAnswer) {
    portal_.failure = QStringLiteral("org.freedesktop.portal.Error.NotFound");
    ASSERT_TRUE(portal_.publish());
    PortalColorSchemeSource source(bus_.connect("client"));
    // The count tells only that the portal was asked; the error reply may not have reached the
    // source yet.
    ASSERT_TRUE(waitFor([&] { return portal_.reads == 1; }));

    portal_.failure.clear();
    portal_.answer = variant(variant(2u));
    source.refresh();
    // Replies come in order, so once the second has arrived the failed one was handled.
    EXPECT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::preferLight; }));

    portal_.failure = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    source.refresh();
    // The source held the light preference until here, so this shows that a failed read takes a
    // known value away.
    EXPECT_TRUE(waitFor([&] { return !source.colorScheme(); }));
}

TEST_F(PortalColorSchemeSourceTest, PortalThatStartsLaterIsHeard) {
    // Created before the portal exists, so its signal subscription is made while nobody owns the
    // service name.
    PortalColorSchemeSource source(bus_.connect("client"));
    portal_.answer = variant(variant(1u));
    ASSERT_TRUE(portal_.publish());
    // Whether the first read met the portal or not, the announcement decides.
    portal_.announce("org.freedesktop.appearance", "color-scheme", 2u);
    // If the Read answered dark and that is handled first, the signal replaces it with light; if
    // it is handled after the signal, the announcement count has moved on and the reply is
    // dropped.
    EXPECT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::preferLight; }));
}

}  // namespace
}  // namespace brimvale

#include "portal_color_scheme_source_test.moc"
