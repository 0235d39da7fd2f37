#include "remote/client/screens/device_connect_sheet.h"

#include "remote/client/screens/connection_takeover_alert.h"
#include "remote/client/screens/screen_shots.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

struct Calls {
    std::vector<std::pair<QString, QString>> local;     // address, code
    std::vector<std::pair<QString, QString>> internet;  // device, code
};

DeviceConnectSheet::Target recordingTarget(Calls& calls) {
    return {.connect = [&calls](const SavedMacEndpoint& endpoint,
                                const QString& code) { calls.local.emplace_back(endpoint.asAddress()->host, code); },
            .connectOverInternet = [&calls](const QString& device,
                                            const QString& code) { calls.internet.emplace_back(device, code); }};
}

TEST(DeviceConnectSheetTest, WhatIsTypedIsCheckedBeforeAnythingIsCalled) {
    struct Case {
        const char* address;
        const char* code;
        const char* connectsTo;  // null: refused
        bool addressRefused;
    };
    const Case cases[] = {
        {"127.0.0.1", "123456", "127.0.0.1", false},
        {"  10.0.0.7 ", "000123", "10.0.0.7", false},
        {"[::1]", "654321", "::1", false},
        {"", "123456", nullptr, true},
        {"studio.local", "123456", nullptr, true},
        {"192.168.1.300", "123456", nullptr, true},
        {"127.0.0.1", "12345", nullptr, false},
        {"127.0.0.1", "1234567", nullptr, false},
        {"127.0.0.1", "12 456", nullptr, false},
        {"127.0.0.1", "12345a", nullptr, false},
        {"127.0.0.1", "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94\xEF\xBC\x95\xEF\xBC\x96", nullptr, false},
    };
    for (const auto& c : cases) {
        Calls calls;
        DeviceConnectSheet sheet(recordingTarget(calls), std::nullopt);
        sheet.setAddress(QString::fromUtf8(c.address));
        sheet.setCode(QString::fromUtf8(c.code));
        const bool accepted = sheet.submit();
        EXPECT_EQ(accepted, c.connectsTo != nullptr) << c.address << " / " << c.code;
        EXPECT_TRUE(calls.internet.empty());
        if (c.connectsTo) {
            ASSERT_EQ(calls.local.size(), 1u);
            EXPECT_EQ(calls.local[0].first, QString::fromUtf8(c.connectsTo));
            EXPECT_EQ(calls.local[0].second, QString::fromUtf8(c.code).trimmed());
            EXPECT_TRUE(sheet.refusal().isEmpty());
        } else {
            EXPECT_TRUE(calls.local.empty()) << c.address << " / " << c.code;
            EXPECT_EQ(sheet.refusal(), c.addressRefused ? DeviceConnectSheet::addressRefusal()
                                                        : DeviceConnectSheet::codeRefusal());
        }
    }
}

TEST(DeviceConnectSheetTest, AnAccountComputerConnectsOverTheInternetWithItsCode) {
    Calls calls;
    DeviceConnectSheet sheet(recordingTarget(calls),
                             DeviceConnectSheet::AccountComputer{QStringLiteral("device-7"), QStringLiteral("Studio")});
    EXPECT_EQ(sheet.addressField(), nullptr);
    sheet.setCode(QStringLiteral("42424"));
    EXPECT_FALSE(sheet.submit());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    session_screens_test::saveShot(sheet, QStringLiteral("connect-sheet-refused"));
    QTest::keyClick(sheet.codeField(), Qt::Key_End);  // the code field has the focus, its text selected
    QTest::keyClick(sheet.codeField(), Qt::Key_2);
    QTest::mouseClick(sheet.connectButton(), Qt::LeftButton);
    ASSERT_EQ(calls.internet.size(), 1u);
    EXPECT_EQ(calls.internet[0], std::make_pair(QStringLiteral("device-7"), QStringLiteral("424242")));
    EXPECT_TRUE(calls.local.empty());
    EXPECT_FALSE(sheet.isVisible()) << "the sheet closes once it handed the attempt on";
}

TEST(DeviceConnectSheetTest, TheSheetAsTyped) {
    Calls calls;
    DeviceConnectSheet sheet(recordingTarget(calls), std::nullopt);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTest::keyClicks(sheet.addressField(), QStringLiteral("127.0.0.1"));
    QTest::keyClicks(sheet.codeField(), QStringLiteral("123456"));
    session_screens_test::saveShot(sheet, QStringLiteral("connect-sheet"));
    QTest::mouseClick(sheet.connectButton(), Qt::LeftButton);
    ASSERT_EQ(calls.local.size(), 1u);
}

TEST(DeviceConnectSheetTest, TheFieldsAreInReadingOrderAndTheCodeTakesSixDigits) {
    Calls calls;
    DeviceConnectSheet sheet(recordingTarget(calls), std::nullopt);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_TRUE(waitUntil([&] { return sheet.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), sheet.addressField()) << "the address comes first";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sheet.codeField());
    QTest::keyClicks(sheet.codeField(), QStringLiteral("12a3 4-5678"));
    EXPECT_EQ(sheet.codeField()->text(), QStringLiteral("123456"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sheet.connectButton()) << "Cancel, then Connect";

    // A mistyped address, Return pressed in the code field: the keyboard goes back to the address,
    // which the next keys replace.
    QTest::keyClicks(sheet.addressField(), QStringLiteral("192.168.1.300"));
    QTest::keyClick(sheet.codeField(), Qt::Key_Return);
    EXPECT_EQ(sheet.refusal(), DeviceConnectSheet::addressRefusal());
    EXPECT_EQ(QApplication::focusWidget(), sheet.addressField());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10.0.0."));
    EXPECT_EQ(sheet.refusal(), DeviceConnectSheet::addressRefusal()) << "gone before the address is whole";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    EXPECT_EQ(sheet.addressField()->text(), QStringLiteral("10.0.0.7"));
    // The sentence is no longer true under a corrected address: it goes.
    EXPECT_TRUE(sheet.refusal().isEmpty()) << sheet.refusal().toStdString();
    // So does the code's, once the code has its six digits.
    sheet.codeField()->clear();
    QTest::keyClicks(sheet.codeField(), QStringLiteral("12345"));
    QTest::keyClick(sheet.codeField(), Qt::Key_Return);
    EXPECT_EQ(sheet.refusal(), DeviceConnectSheet::codeRefusal());
    QTest::keyClick(sheet.codeField(), Qt::Key_End);  // the code is selected, to be typed over
    QTest::keyClicks(sheet.codeField(), QStringLiteral("6"));
    EXPECT_TRUE(sheet.refusal().isEmpty()) << sheet.refusal().toStdString();
    EXPECT_TRUE(calls.local.empty());

    DeviceConnectSheet known(recordingTarget(calls),
                             DeviceConnectSheet::AccountComputer{QStringLiteral("device-7"), QStringLiteral("Studio")});
    known.show();
    known.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return known.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), known.codeField());
}

struct TakeoverCase {
    const char* how;
    std::function<void(ConnectionTakeoverAlert&)> answer;
    bool accepted;
};

TEST(ConnectionTakeoverAlertTest, AcceptingTakesTheOfferAndEveryOtherAnswerDropsIt) {
    const TakeoverCase cases[] = {
        {"accept", [](ConnectionTakeoverAlert& alert) { alert.takeoverButton()->click(); }, true},
        {"cancel", [](ConnectionTakeoverAlert& alert) { alert.cancelButton()->click(); }, false},
        {"escape", [](ConnectionTakeoverAlert& alert) { QTest::keyClick(&alert, Qt::Key_Escape); }, false},
        {"return", [](ConnectionTakeoverAlert& alert) { QTest::keyClick(&alert, Qt::Key_Return); }, false},
    };
    for (const auto& c : cases) {
        const QUuid offer = QUuid::createUuid();
        std::vector<QUuid> accepted;
        int dismissed = 0;
        ConnectionTakeoverAlert alert(
            offer, [&](const QUuid& id) { accepted.push_back(id); }, [&] { ++dismissed; });
        alert.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&alert));
        if (std::string(c.how) == "accept") {
            EXPECT_EQ(alert.windowTitle(), QStringLiteral("Take Over Connection"));
            EXPECT_EQ(alert.text(), QStringLiteral("Computer already connected"));
            EXPECT_EQ(alert.informativeText(), QStringLiteral("Another device is connected to this computer. "
                                                              "Disconnect it and connect from this device?"));
            EXPECT_EQ(alert.takeoverButton()->text(), QStringLiteral("Disconnect previous device and connect"));
            session_screens_test::saveShot(alert, QStringLiteral("takeover-alert"));
        }
        c.answer(alert);
        ASSERT_TRUE(waitUntil([&] { return !alert.isVisible(); })) << c.how;
        if (c.accepted) {
            EXPECT_EQ(accepted, std::vector<QUuid>{offer}) << c.how;
            EXPECT_EQ(dismissed, 0) << c.how;
        } else {
            EXPECT_TRUE(accepted.empty()) << c.how;
            EXPECT_EQ(dismissed, 1) << c.how;
        }
    }
}

}  // namespace
}  // namespace brimvale
