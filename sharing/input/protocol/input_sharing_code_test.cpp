#include "sharing/input/protocol/input_sharing_code.h"
#include "sharing/input/protocol/input_sharing_code_store.h"

#include "core/json_error.h"
#include "foundation/secure_storage/secure_storage_error.h"

#include <gtest/gtest.h>

#include <set>

namespace brimvale {
namespace {

TEST(InputSharingCode, ParsesTypedText) {
    struct Case {
        const char* typed;
        const char* code;  // nullptr: no code
    };
    const Case cases[] = {
        {" ab 2c9 ", "AB2C9"},
        {"\tab2c9\n", "AB2C9"},
        {"AB2C", nullptr},
        {"AB2C9Z", nullptr},
        {"AB2C\u00c9", nullptr},
        {"AB-2C9", nullptr},
        {"AB2C9-", nullptr},
        {"AB2C1", nullptr},
        {"AB2C0", nullptr},
        {"ABIC9", nullptr},
        {"ABOC9", nullptr},
        {"abcde-fghjk", "ABCDEFGHJK"},
        {"ABCDEFGHJK", "ABCDEFGHJK"},
        {"abcde fghjk", "ABCDEFGHJK"},
        {"23456789AB", "23456789AB"},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto code = InputSharingCode::parse(QString::fromUtf8(c.typed));
        if (c.code == nullptr) {
            EXPECT_FALSE(code) << c.typed;
        } else {
            ASSERT_TRUE(code) << c.typed;
            EXPECT_EQ(code->text(), QLatin1String(c.code)) << c.typed;
        }
    }
}

TEST(InputSharingCode, GeneratesFiveAlphabetCharacters) {
    std::set<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const InputSharingCode code = InputSharingCode::generate();
        ASSERT_EQ(code.bytes().size(), 5);
        EXPECT_EQ(InputSharingCode::parse(code.text()), code);
        seen.insert(code.text());
    }
    EXPECT_GT(seen.size(), 190u);
}

class MemoryItem : public SecureDataStore {
public:
    std::optional<QByteArray> read() override {
        if (failing) {
            throw SecureStorageError(-25293);
        }
        return data;
    }
    void write(const QByteArray& bytes) override {
        if (failing) {
            throw SecureStorageError(-25293);
        }
        data = bytes;
        ++writes;
    }
    void remove() override { data.reset(); }

    std::optional<QByteArray> data;
    bool failing = false;
    int writes = 0;
};

struct StoreFixture {
    std::shared_ptr<MemoryItem> host = std::make_shared<MemoryItem>();
    std::shared_ptr<MemoryItem> peers = std::make_shared<MemoryItem>();
    int retries = 0;
    InputSharingCodeStore store{host, peers, [this] { ++retries; }};
};

TEST(InputSharingCodeStore, KeepsAUsableHostCodeAndReplacesOthers) {
    struct Case {
        std::optional<QByteArray> stored;
        bool kept;
    };
    const Case cases[] = {
        {QByteArray("K7M2Q"), true},
        {std::nullopt, false},
        {QByteArray(), false},
        {QByteArray("ABCDEFGHJK"), false},
        {QByteArray("\xff\xfe"), false},
    };
    for (const auto& c : cases) {
        StoreFixture f;
        f.host->data = c.stored;
        const InputSharingCode code = f.store.hostCode();
        EXPECT_EQ(code.bytes().size(), 5);
        EXPECT_EQ(f.host->data, code.bytes());
        EXPECT_EQ(f.host->writes, c.kept ? 0 : 1);
        if (c.kept) {
            EXPECT_EQ(code.bytes(), *c.stored);
        }
    }
}

TEST(InputSharingCodeStore, NewHostCodeDiffersFromThePreviousOne) {
    StoreFixture f;
    std::optional<InputSharingCode> previous = f.store.hostCode();
    for (int i = 0; i < 50; ++i) {
        const InputSharingCode next = f.store.newHostCode(previous);
        EXPECT_NE(next, *previous);
        EXPECT_EQ(f.host->data, next.bytes());
        previous = next;
    }
}

TEST(InputSharingCodeStore, RemembersPeerCodesPerPeer) {
    StoreFixture f;
    const QUuid first = QUuid::fromString(QStringLiteral("{6f1c2a0e-3b7d-4c55-9a1e-1234567890ab}"));
    const QUuid second = QUuid::createUuid();
    f.store.rememberPeerCode(*InputSharingCode::parse(QStringLiteral("K7M2Q")), first);
    f.store.rememberPeerCode(*InputSharingCode::parse(QStringLiteral("K7M2Q")), first);
    EXPECT_EQ(f.peers->writes, 1);
    EXPECT_TRUE(f.peers->data->contains("\"6F1C2A0E-3B7D-4C55-9A1E-1234567890AB\":\"K7M2Q\""));

    f.store.rememberPeerCode(*InputSharingCode::parse(QStringLiteral("ABCDEFGHJK")), second);
    f.store.rememberPeerCode(*InputSharingCode::parse(QStringLiteral("Z9Z9Z")), first);
    EXPECT_EQ(f.peers->writes, 3);
    EXPECT_EQ(f.store.peerCode(first)->text(), QStringLiteral("Z9Z9Z"));
    EXPECT_EQ(f.store.peerCode(second)->text(), QStringLiteral("ABCDEFGHJK"));
    EXPECT_FALSE(f.store.peerCode(QUuid::createUuid()));
    EXPECT_EQ(f.store.peerCodes().size(), 2u);

    // A code the other computer refused is forgotten; one remembered since, or another
    // computer's, stays.
    f.store.forgetPeerCode(*InputSharingCode::parse(QStringLiteral("K7M2Q")), first);
    EXPECT_EQ(f.store.peerCode(first)->text(), QStringLiteral("Z9Z9Z"));
    EXPECT_EQ(f.peers->writes, 3);
    f.store.forgetPeerCode(*InputSharingCode::parse(QStringLiteral("Z9Z9Z")), first);
    EXPECT_FALSE(f.store.peerCode(first));
    EXPECT_EQ(f.store.peerCode(second)->text(), QStringLiteral("ABCDEFGHJK"));
    EXPECT_EQ(f.peers->writes, 4);
}

TEST(InputSharingCodeStore, PassesFailuresOn) {
    StoreFixture f;
    const QUuid peer = QUuid::createUuid();
    f.peers->data = QByteArray("{\"" + InputSharingCodeStore::peerKey(peer).toUtf8() + "\":\"OOOOO\"}");
    EXPECT_FALSE(f.store.peerCode(peer));

    f.peers->data = QByteArray("[1,2]");
    EXPECT_THROW(f.store.peerCode(peer), json::JsonError);
    EXPECT_THROW(f.store.rememberPeerCode(InputSharingCode::generate(), peer), json::JsonError);
    EXPECT_EQ(f.peers->data, QByteArray("[1,2]"));

    f.host->failing = true;
    EXPECT_THROW(f.store.hostCode(), SecureStorageError);
    f.store.retryAccess();
    EXPECT_EQ(f.retries, 1);
}

}  // namespace
}  // namespace brimvale
