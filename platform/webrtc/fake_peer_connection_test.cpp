/*
 * Drives two in-memory peer connections through a whole offer and answer exchange and checks the
 * channel that comes out of it, then checks the failures a test can ask for. Completions arrive on
 * the fake's own queue, so two helpers block until each has run, which lets the exchange read as
 * plain steps in order. Recording delegates collect what each end is told.
 */
#include "platform/webrtc/fake_peer_connection.h"

#include "platform/webrtc/recording_rtc_peer.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <future>

namespace brimvale {
namespace {

using testing::waitUntil;

// Turns a completion into a return value. The promise lives in this frame, and capturing it by
// reference works because get() blocks until the completion has set it. The error is dropped, so a
// failure shows as an empty optional.
template <typename Call>
std::optional<RtcSessionDescription> describe(Call call) {
    std::promise<std::optional<RtcSessionDescription>> made;
    call([&made](std::optional<RtcSessionDescription> description, std::optional<RtcError>) {
        made.set_value(description);
    });
    return made.get_future().get();
}

// Waits in the same way but ignores the error: a failed step shows later, as a channel that does
// not open.
void apply(std::function<void(RtcPeerConnection::Completion)> call) {
    std::promise<void> done;
    call([&done](std::optional<RtcError>) { done.set_value(); });
    done.get_future().get();
}

// The pair behaves like two ends of a network: after the exchange the offerer's channel shows up
// at the answerer, both open, and what one sends the other receives.
TEST(FakePeerConnection, PairedConnectionsOpenTheOfferersChannelsAtTheAnswerer) {
    FakePeerConnectionFactory factory;
    auto offererEvents = std::make_shared<RecordingRtcPeer>();
    auto answererEvents = std::make_shared<RecordingRtcPeer>();
    auto offerer = factory.peerConnection({}, {}, offererEvents);
    auto answerer = factory.peerConnection({}, {}, answererEvents);
    auto channel = offerer->dataChannel(QStringLiteral("brimvale"), {});

    const auto offer = describe([&](auto done) { offerer->offer({}, done); });
    ASSERT_TRUE(offer);
    apply([&](auto done) { offerer->setLocalDescription(*offer, done); });
    apply([&](auto done) { answerer->setRemoteDescription(*offer, done); });
    const auto answer = describe([&](auto done) { answerer->answer({}, done); });
    ASSERT_TRUE(answer);
    apply([&](auto done) { answerer->setLocalDescription(*answer, done); });
    apply([&](auto done) { offerer->setRemoteDescription(*answer, done); });

    ASSERT_TRUE(waitUntil([&] { return !answererEvents->openedChannels().empty(); }));
    auto remote = answererEvents->openedChannels().front();
    remote->setDelegate(answererEvents);
    EXPECT_EQ(remote->label(), QStringLiteral("brimvale"));
    EXPECT_EQ(channel->readyState(), RtcDataChannelState::open);
    EXPECT_TRUE(channel->sendData({QByteArrayLiteral("ping"), true}));
    // Read with no wait, so the message has to be recorded by the time sendData returns.
    EXPECT_EQ(answererEvents->messages().at(0).data, QByteArrayLiteral("ping"));
    EXPECT_FALSE(offererEvents->candidates().empty());
    EXPECT_FALSE(offererEvents->selectedPairs().empty());

    offerer->close();
    EXPECT_EQ(remote->readyState(), RtcDataChannelState::closed);
}

TEST(FakePeerConnection, ReportsTheFailuresATestAsksFor) {
    FakePeerConnectionFactory factory;
    factory.failNextCreation();
    EXPECT_EQ(factory.peerConnection({}, {}, {}), nullptr);
    // Only one creation was set to fail, so this second call has to give a connection.
    auto connection = std::static_pointer_cast<FakePeerConnection>(factory.peerConnection({}, {}, {}));
    connection->failNextDescription(true);
    EXPECT_FALSE(describe([&](auto done) { connection->offer({}, done); }));
    connection->refuseConfiguration(true);
    EXPECT_FALSE(connection->setConfiguration({}));
}

}  // namespace
}  // namespace brimvale
