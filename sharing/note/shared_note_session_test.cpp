/*
 * Runs two sessions against each other in one thread, each with its own store. Every send is
 * encoded, decoded and handed to the other side's receive before it returns, so a whole exchange,
 * answers included, is over when the call that began it ends. The tests therefore check states
 * directly, with no event loop or waiting. Stopping the sessions plays a lost connection, while
 * the stores keep their texts and synced revisions for the next connect.
 */
#include "sharing/note/shared_note_session.h"

#include "link/wire/tolm_message.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using State = SharedNoteSession::State;

// Two devices, each with its own store, whose sessions talk through the envelope's encoding.
class SharedNotePair : public ::testing::Test {
protected:
    // Both clocks advance the same counter, so no two saves share a time, whichever side makes
    // them.
    SharedNotePair()
        : hereStore_(dir_.filePath(QStringLiteral("here.json")), QStringLiteral("here")),
          thereStore_(dir_.filePath(QStringLiteral("there.json")), QStringLiteral("there")),
          here_(hereStore_, [this] { return ++millis_; }),
          there_(thereStore_, [this] { return ++millis_; }) {}

    // Both sides must be started before activate: an "open" reaching a session that was not
    // started is ignored. Activating one side is enough, as its "open" activates the other.
    void connect() {
        here_.start(QStringLiteral("Laptop"), true, true, link(there_, hereSent_));
        there_.start(QStringLiteral("Studio"), true, true, link(here_, thereSent_));
        here_.activate();
    }
    void disconnect() {
        here_.stop();
        there_.stop();
    }

    static SharedNoteSession::Send link(SharedNoteSession& to, QStringList& log) {
        return [&to, &log](const SharedNoteWire& wire) {
            TolmMessage message(QStringLiteral("sharedNote"));
            message.sharedNote = wire;
            // Logged before delivery, so a message stands ahead of the answers it causes. A
            // document in several pieces logs its op once for each piece.
            log.push_back(wire.op);
            to.receive(*TolmMessage::decoded(message.encoded()).sharedNote);
        };
    }

    // Declared ahead of the stores, whose paths lie in it, and so removed after they are
    // destroyed.
    QTemporaryDir dir_;
    std::int64_t millis_ = 1'700'000'000'000;
    SharedNoteStore hereStore_;
    SharedNoteStore thereStore_;
    SharedNoteSession here_;
    SharedNoteSession there_;
    QStringList hereSent_;
    QStringList thereSent_;
};

TEST_F(SharedNotePair, EditsTravelBothWays) {
    connect();
    EXPECT_EQ(here_.state(), State::synced);
    EXPECT_EQ(there_.state(), State::synced);
    ASSERT_TRUE(here_.applyEdit(QStringLiteral("# Plan\n- one")));
    EXPECT_EQ(there_.document().text, QStringLiteral("# Plan\n- one"));
    // The notice names the peer as given to start, and there_ was told its peer is "Studio".
    EXPECT_EQ(there_.notice(), QStringLiteral("Updated from Studio"));
    ASSERT_TRUE(there_.applyEdit(QStringLiteral("# Plan\n- one\n- two ✓")));
    EXPECT_EQ(here_.document().text, QStringLiteral("# Plan\n- one\n- two ✓"));
    EXPECT_EQ(here_.state(), State::synced);
    EXPECT_EQ(there_.state(), State::synced);
    // Exactly at the limit, which must still pass; being ASCII, its characters equal its bytes. At
    // 24,576 bytes a piece it takes six.
    const QString big(SharedNoteStore::kTextLimit, QLatin1Char('b'));
    ASSERT_TRUE(here_.applyEdit(big));
    EXPECT_EQ(there_.document().text, big) << "a large text travels in pieces";
}

TEST_F(SharedNotePair, OfflineEditsOnBothSidesConflictAndResolveEitherWay) {
    for (const bool keepLocal : {true, false}) {
        connect();
        // Gives both stores a common synced revision, also in the second round, which begins with
        // the text chosen in the first.
        ASSERT_TRUE(here_.applyEdit(QStringLiteral("shared start")));
        disconnect();
        // Both texts now differ from that revision, so each side finds a conflict when the other's
        // "initial" arrives.
        ASSERT_TRUE(here_.applyEdit(QStringLiteral("here, offline")));
        ASSERT_TRUE(there_.applyEdit(QStringLiteral("there, offline")));
        connect();
        ASSERT_EQ(here_.state(), State::conflict);
        ASSERT_EQ(there_.state(), State::conflict);
        EXPECT_FALSE(here_.canEdit());
        EXPECT_EQ(here_.conflictRemote()->text, QStringLiteral("there, offline"));
        // Only one side chooses. Its "resolve" settles the other, which leaves the conflict
        // without a call of its own.
        here_.resolveConflict(keepLocal);
        const QString kept = keepLocal ? QStringLiteral("here, offline") : QStringLiteral("there, offline");
        EXPECT_EQ(here_.document().text, kept);
        EXPECT_EQ(there_.document().text, kept);
        EXPECT_EQ(here_.state(), State::synced);
        EXPECT_EQ(there_.state(), State::synced);
        EXPECT_TRUE(here_.canEdit());
        disconnect();
    }
}

TEST_F(SharedNotePair, AnOfflineEditOnOneSideSimplyArrives) {
    connect();
    ASSERT_TRUE(here_.applyEdit(QStringLiteral("v1")));
    disconnect();
    // Only this side moves away from the synced "v1", so here_ counts as unchanged and adopts the
    // text without asking.
    ASSERT_TRUE(there_.applyEdit(QStringLiteral("v2 from there")));
    connect();
    EXPECT_EQ(here_.state(), State::synced);
    EXPECT_EQ(here_.document().text, QStringLiteral("v2 from there"));
}

TEST_F(SharedNotePair, HostileDocumentsAreRefusedAndChangeNothing) {
    connect();
    ASSERT_TRUE(here_.applyEdit(QStringLiteral("kept")));
    // Builds a complete one-piece transfer at offset 0. The high clock and foreign author would
    // let it count as a newer version, so only the integrity checks stand between it and the
    // store.
    const auto document = [](std::int64_t size, QString hash, QString data) {
        SharedNoteWire wire{QStringLiteral("edit"),
                            QStringLiteral("t1"),
                            99,
                            QStringLiteral("mallory"),
                            1,
                            size,
                            std::move(hash),
                            0,
                            std::move(data),
                            {},
                            {},
                            {}};
        return wire;
    };
    struct Case {
        const char* why;
        SharedNoteWire wire;
        QString answer;  // the sentence of the "error" sent back; empty: no answer
    };
    const QString notIntact = QStringLiteral("The shared text did not arrive intact. Try again.");
    // The size case is refused before its empty data is looked at, hence its own sentence. In the
    // last case the data holds three bytes against an announced two, and 0 + 3 > 2 ends the
    // transfer.
    const Case cases[] = {
        {"unknown op",
         SharedNoteWire{QStringLiteral("paste"), QStringLiteral("u"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
         {}},
        {"131,073 bytes", document(SharedNoteStore::kTextLimit + 1, QString(64, QLatin1Char('0')), QString()),
         QStringLiteral("128 KB limit reached. Original text kept.")},
        {"wrong digest", document(3, sharedNoteDigest(QStringLiteral("abd")), QStringLiteral("YWJj")),
         notIntact},
        {"uppercase digest",
         document(3, sharedNoteDigest(QStringLiteral("abc")).toUpper(), QStringLiteral("YWJj")), notIntact},
        {"line break in base64",
         document(3, sharedNoteDigest(QStringLiteral("abc")), QStringLiteral("YW\nJj")), notIntact},
        {"more bytes than announced",
         document(2, sharedNoteDigest(QStringLiteral("ab")), QStringLiteral("YWJj")), notIntact},
    };
    for (const Case& c : cases) {
        hereSent_.clear();
        // The hostile peer speaks as "there" would.
        SharedNoteWire wire = c.wire;
        here_.receive(wire);
        EXPECT_EQ(here_.document().text, QStringLiteral("kept")) << c.why;
        if (c.answer.isEmpty()) {
            EXPECT_TRUE(hereSent_.isEmpty()) << c.why;
        } else {
            // Comparing the whole list also shows that nothing but the one error was sent.
            ASSERT_EQ(hereSent_, QStringList{QStringLiteral("error")}) << c.why;
            EXPECT_EQ(there_.error(), c.answer) << c.why;
            EXPECT_EQ(there_.state(), State::failed) << c.why;
            // Takes there_ out of the failed state, so that the next case's failure is caused by
            // that case and not left over.
            there_.retry();
        }
    }
}

// there_ is never started, and here_ is told the feature is missing: activate returns at once, and
// the edit is stored without a single message.
TEST_F(SharedNotePair, APeerWithoutTheFeatureLeavesTheTextLocal) {
    here_.start(QStringLiteral("Old"), false, false, link(there_, hereSent_));
    here_.activate();
    EXPECT_EQ(here_.state(), State::unsupported);
    EXPECT_TRUE(here_.canEdit());
    EXPECT_TRUE(here_.applyEdit(QStringLiteral("mine")));
    EXPECT_TRUE(hereSent_.isEmpty());
}

}  // namespace
}  // namespace brimvale
