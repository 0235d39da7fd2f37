#include "foundation/connections/local_device_identifier.h"


#include <QUuid>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class HeldItem : public SecureDataStore {
public:
    std::optional<QByteArray> read() override { return data; }
    void write(const QByteArray& bytes) override { data = bytes; }
    void remove() override { data.reset(); }
    std::optional<QByteArray> data;
};

TEST(LocalDeviceIdentifierTest, KeepsAStoredUuidAndReplacesAnythingElse) {
    struct Case {
        std::optional<QByteArray> stored;
        bool kept;
    };
    const Case cases[] = {
        {QByteArray("2F1C6A8E-3B4D-4E5F-8A9B-0C1D2E3F4A5B"), true},
        {QByteArray("2f1c6a8e-3b4d-4e5f-8a9b-0c1d2e3f4a5b"), true},
        {QByteArray("{2F1C6A8E-3B4D-4E5F-8A9B-0C1D2E3F4A5B}"), false},
        {QByteArray("not a uuid"), false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        HeldItem storage;
        if (c.stored) {
            storage.write(*c.stored);
        }
        const QString identifier = LocalDeviceIdentifier::loadOrCreate(storage);
        if (c.kept) {
            EXPECT_EQ(identifier, QString::fromUtf8(*c.stored));
        } else {
            EXPECT_FALSE(QUuid::fromString(identifier).isNull());
            EXPECT_EQ(identifier, identifier.toUpper());
            EXPECT_EQ(storage.read(), identifier.toUtf8()) << "a new identifier is stored";
        }
        EXPECT_EQ(LocalDeviceIdentifier::loadOrCreate(storage), identifier) << "and read back unchanged";
    }
}

}  // namespace
}  // namespace brimvale
