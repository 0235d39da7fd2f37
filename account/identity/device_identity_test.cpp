/*
 * Checks the device key's life in a store, its text forms and the payloads signed with it. The key
 * tests run over a store in memory that can refuse writes and counts those that succeed, so they
 * show both what was stored and how often. The payload tests share one fixed environment and
 * compare whole texts, because a signature covers every byte. The last test joins both halves: it
 * makes a key, signs a payload and has the openssl tool confirm the signature and the device id.
 */
#include "account/identity/device_identity.h"

#include "account/api/account_api_error.h"
#include "account/identity/signed_payload.h"
#include "core/run_sync.h"
#include "foundation/secure_storage/secure_storage_error.h"
#include "platform/crypto/base64.h"
#include "platform/process/child_process.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A store that keeps its bytes in memory and fails writes when told to.
class MemoryStore : public SecureDataStore {
public:
    std::optional<QByteArray> read() override { return data; }
    void write(const QByteArray& bytes) override {
        // The throw comes before the bytes are touched, so a failed write leaves the earlier
        // contents and the count as they were.
        if (failWrites) {
            throw SecureStorageError(-25293);
        }
        data = bytes;
        ++writes;
    }
    void remove() override { data.reset(); }

    // Without a value the item does not exist, which is how each new store starts.
    std::optional<QByteArray> data;
    bool failWrites = false;
    // Counts successful writes only.
    int writes = 0;
};

// The name and the origin become the second and third lines of each payload expected below.
const AccountEnvironment kIdentityEnvironment{QStringLiteral("local"),
                                      QUrl(QStringLiteral("https://127.0.0.1:8443"))};

TEST(DeviceIdentity, AFirstUseMakesAndStoresTheKeyAndLaterUsesKeepIt) {
    MemoryStore store;
    const Ed25519::PrivateKey first = DeviceIdentity::loadOrCreate(store);
    ASSERT_TRUE(store.data.has_value());
    EXPECT_EQ(store.data->size(), 32);
    const Ed25519::PrivateKey second = DeviceIdentity::loadOrCreate(store);
    // Still one write after two calls: the second call took the key from the store instead of
    // making another.
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(DeviceIdentity::deviceID(first.publicKey()), DeviceIdentity::deviceID(second.publicKey()));
    EXPECT_EQ(DeviceIdentity::publicKeyText(first.publicKey()),
              DeviceIdentity::publicKeyText(second.publicKey()));
}

TEST(DeviceIdentity, AFailedWriteLeavesNoKey) {
    MemoryStore store;
    store.failWrites = true;
    EXPECT_THROW(DeviceIdentity::loadOrCreate(store), SecureStorageError);
    // The exception left loadOrCreate before it could return the key, and nothing of it stayed in
    // the store.
    EXPECT_FALSE(store.data.has_value());
}

TEST(DeviceIdentity, ADamagedItemIsReportedAndLeftAlone) {
    MemoryStore store;
    // One byte short of a seed and not empty, so load reaches its size check instead of reporting
    // a missing key.
    store.data = QByteArray(31, 'k');
    try {
        DeviceIdentity::loadOrCreate(store);
        // Reached only when loadOrCreate returns. The try block is used in place of EXPECT_THROW
        // so that the error's code can be compared too.
        ADD_FAILURE();
    } catch (const AccountAPIError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("storage_unavailable"));
    }
    // The damaged bytes are still there and no write took place, so a new key did not replace
    // them.
    EXPECT_EQ(store.data, QByteArray(31, 'k'));
    EXPECT_EQ(store.writes, 0);
}

TEST(DeviceIdentity, TextFormsOfAKnownKey) {
    // RFC 8032, test 1.
    const auto key = Ed25519::PrivateKey::fromSeed(
        QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60"));
    // 32 bytes are 256 bits; at 6 bits a character that takes 43 characters, the last one only
    // partly used.
    EXPECT_EQ(DeviceIdentity::publicKeyText(key.publicKey()),
              QStringLiteral("11qYAYKxCrfVS_7TyWQHOg7hcvPapiMlrwIaaPcHURo"));
    // The RFC's first test signs an empty message. Ed25519 signatures are deterministic, so the
    // result can be compared with fixed bytes.
    const QString signature = DeviceIdentity::signatureText(key, QByteArray());
    // 64 bytes are 512 bits, which take 86 characters without padding.
    EXPECT_EQ(signature.size(), 86);
    EXPECT_EQ(DeviceIdentity::decodeBase64Url(signature),
              QByteArray::fromHex(
                  "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39"
                  "701cf9b46bd25bf5f0595bbe24655141438e7a100b"));
}

TEST(DeviceIdentity, Base64UrlReadingAcceptsPaddingAndTheStandardAlphabet) {
    // The bits of these bytes split into the values 62, 63, 60 and 0. The first two are the ones
    // the alphabets write differently, "-" and "_" against "+" and "/", so one short text covers
    // the whole difference.
    const QByteArray bytes = QByteArray::fromHex("fbff00");
    EXPECT_EQ(DeviceIdentity::decodeBase64Url(u"-_8A"), bytes);
    EXPECT_EQ(DeviceIdentity::decodeBase64Url(u"+/8A"), bytes);
    // Two bytes need three characters, and the result must be the same with or without the "="
    // that fills the group of four.
    EXPECT_EQ(DeviceIdentity::decodeBase64Url(u"-_8"), QByteArray::fromHex("fbff"));
    EXPECT_EQ(DeviceIdentity::decodeBase64Url(u"-_8="), QByteArray::fromHex("fbff"));
    // A foreign character after a complete group must fail the whole text, not be skipped.
    EXPECT_FALSE(DeviceIdentity::decodeBase64Url(u"-_8A!").has_value());
    // A single character carries 6 bits, too few for one byte.
    EXPECT_FALSE(DeviceIdentity::decodeBase64Url(u"A").has_value());
}

TEST(DeviceIdentity, RegistrationNameIsTheHostNameCutTo80Characters) {
    EXPECT_EQ(DeviceIdentity::registrationName(QString()), QStringLiteral("Mac"));
    // 100 letters are cut to the first 80, while the shorter name below comes back unchanged.
    EXPECT_EQ(DeviceIdentity::registrationName(QString(100, QLatin1Char('a'))),
              QString(80, QLatin1Char('a')));
    EXPECT_EQ(DeviceIdentity::registrationName(QStringLiteral("studio")), QStringLiteral("studio"));
    EXPECT_EQ(DeviceIdentity::platform(), QStringLiteral("macos"));
}

TEST(SignedPayload, TheRemotePayloadHasItsLinesAndNoFinalLineFeed) {
    const QByteArray text =
        SignedPayload::remotePayload(kIdentityEnvironment, QStringLiteral("s1"), QStringLiteral("context"),
                                     {QStringLiteral("macos"), QStringLiteral("controller,host")});
    EXPECT_EQ(
        text,
        QByteArray("BRIMVALE-REMOTE1\nlocal\nhttps://127.0.0.1:8443\ns1\ncontext\nmacos\ncontroller,host"));
    // Header, environment name, origin, session and operation make five lines, and the three
    // fields bring the total to 8. A line feed at the end would make split return a ninth, empty
    // part.
    const QByteArray prepare = SignedPayload::remotePayload(
        kIdentityEnvironment, QStringLiteral("s1"), QStringLiteral("prepare"),
        {QStringLiteral("host"), QStringLiteral("lan"), QStringLiteral("nonce")});
    EXPECT_EQ(prepare.split('\n').size(), 8);
    EXPECT_FALSE(prepare.endsWith('\n'));
}

TEST(SignedPayload, ValuesWithLineBreaksAreRefused) {
    // A line feed and a carriage return are each tried as an operation field and as the login
    // session, so both the shared frame and the values after it are covered.
    for (const QString& field : {QStringLiteral("a\nb"), QStringLiteral("a\rb")}) {
        EXPECT_THROW(SignedPayload::remotePayload(kIdentityEnvironment, QStringLiteral("s1"),
                                                  QStringLiteral("redeem"), {field}),
                     AccountAPIError);
        EXPECT_THROW(SignedPayload::devicePayloadPrefix(kIdentityEnvironment, field, QStringLiteral("c1")),
                     AccountAPIError);
    }
}

TEST(SignedPayload, TheDeviceChallengeMustMatchThisDevice) {
    // All letters, so that toUpper changes the text; an id of digits alone would still match.
    const QString deviceID = QString(64, QLatin1Char('a'));
    const QByteArray prefix =
        SignedPayload::devicePayloadPrefix(kIdentityEnvironment, QStringLiteral("s1"), QStringLiteral("c1"));
    // The prefix ends with a line feed, so the service's closing value starts on a line of its
    // own.
    EXPECT_EQ(prefix, QByteArray("BRIMVALE-DEVICE1\nlocal\nhttps://127.0.0.1:8443\ns1\nc1\n"));
    const QString good = QString::fromUtf8(prefix) + QString(43, QLatin1Char('n'));
    // The deviceID here is the one the challenge names; the local id passed to the check stays the
    // same in all cases.
    struct Case {
        QString deviceID;
        QString signingText;
        bool accepted;
        const char* why;
    };
    // Each refused case departs from the accepted one in a single argument. 42 and 44 characters
    // sit on either side of the required 43, and the last case has a closing value of the right
    // length, so only its prefix can refuse it.
    const Case cases[] = {
        {deviceID, good, true, "exact"},
        {deviceID.toUpper(), good, false, "device id in upper case"},
        {deviceID, QString::fromUtf8(prefix) + QString(42, QLatin1Char('n')), false, "42 characters"},
        {deviceID, QString::fromUtf8(prefix) + QString(44, QLatin1Char('n')), false, "44 characters"},
        {deviceID, QStringLiteral("BRIMVALE-DEVICE1\nproduction\n") + QString(43, QLatin1Char('n')), false,
         "another prefix"},
    };
    for (const Case& c : cases) {
        if (c.accepted) {
            // The result must be the received text byte for byte, since those are the bytes to be
            // signed.
            EXPECT_EQ(SignedPayload::checkedDeviceSigningText(kIdentityEnvironment, QStringLiteral("s1"),
                                                              QStringLiteral("c1"), c.deviceID, c.signingText,
                                                              deviceID),
                      c.signingText.toUtf8())
                << c.why;
        } else {
            EXPECT_THROW(SignedPayload::checkedDeviceSigningText(kIdentityEnvironment, QStringLiteral("s1"),
                                                                 QStringLiteral("c1"), c.deviceID,
                                                                 c.signingText, deviceID),
                         AccountAPIError)
                << c.why;
        }
    }
}

// DER prefix of an Ed25519 SubjectPublicKeyInfo (RFC 8410), followed by the 32 raw bytes.
const QByteArray kSpkiPrefix = QByteArray::fromHex("302a300506032b6570032100");

// An outside tool checks the signature, so an error shared by this program's signing and verifying
// code could not hide itself.
TEST(SignedPayload, OpenSslVerifiesARemotePayloadSignature) {
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    ASSERT_FALSE(openssl.isEmpty()) << "openssl is needed as the outside verifier";
    MemoryStore store;
    const Ed25519::PrivateKey key = DeviceIdentity::loadOrCreate(store);
    const QByteArray payload =
        SignedPayload::remotePayload(kIdentityEnvironment, QStringLiteral("session-1"), QStringLiteral("context"),
                                     {DeviceIdentity::platform(), DeviceIdentity::capabilities()});
    // The signature goes through its text form and back, so the bytes openssl sees are those a
    // receiver would decode.
    const auto signature = DeviceIdentity::decodeBase64Url(DeviceIdentity::signatureText(key, payload));
    ASSERT_TRUE(signature.has_value());

    QTemporaryDir folder;
    // The file is closed when the lambda returns and its QFile is destroyed, so the contents are
    // on disk before openssl opens the path.
    const auto put = [&folder](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // openssl does not take a bare Ed25519 key here. The 12 prefix bytes and the 32 key bytes form
    // a 44-byte DER public key.
    const QString publicKey = put("key.der", kSpkiPrefix + key.publicKey().raw());
    const QString data = put("payload.txt", payload);
    const QString signatureFile = put("payload.sig", *signature);

    // The key and signature files are the same in each call and only the data file changes, so a
    // different result can come only from the data. With -rawin openssl gets the message itself
    // and not a digest of it, as Ed25519 needs.
    const auto verify = [&](const QString& dataFile) {
        ChildProcess process({openssl,
                              {QStringLiteral("pkeyutl"), QStringLiteral("-verify"), QStringLiteral("-pubin"),
                               QStringLiteral("-inkey"), publicKey, QStringLiteral("-keyform"),
                               QStringLiteral("DER"), QStringLiteral("-rawin"), QStringLiteral("-in"),
                               dataFile, QStringLiteral("-sigfile"), signatureFile},
                              QProcessEnvironment::systemEnvironment()});
        return runSync(process.run());
    };
    const ChildProcess::Result accepted = verify(data);
    EXPECT_EQ(accepted.exitCode, 0) << accepted.standardError.constData()
                                    << accepted.standardOutput.constData();
    EXPECT_TRUE(accepted.standardOutput.contains("Signature Verified Successfully"));
    // The same signature over the text with a final line feed must not verify.
    const ChildProcess::Result refused = verify(put("other.txt", payload + '\n'));
    // A single added byte is enough to refuse the signature, which is why payloads must not end in
    // a line feed.
    EXPECT_NE(refused.exitCode, 0);

    // The device id is the digest of the raw public key as any SHA-256 tool computes it.
    ChildProcess digest({openssl,
                         {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-r"),
                          put("key.raw", key.publicKey().raw())},
                         QProcessEnvironment::systemEnvironment()});
    // With -r openssl prints the digest first and the file name after it, so the first 64
    // characters are the hex digest.
    const ChildProcess::Result digested = runSync(digest.run());
    EXPECT_EQ(DeviceIdentity::deviceID(key.publicKey()),
              QString::fromLatin1(digested.standardOutput.left(64)));
}

}  // namespace
}  // namespace brimvale
