#include "foundation/controls/clipboard_controls.h"

#include "foundation/localization/localizer.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace brimvale {
namespace {

TEST(ClipboardControlsTest, WithoutAClipboardNothingIsShown) {
    ClipboardControls controls(std::nullopt);
    EXPECT_TRUE(controls.isHidden());
    EXPECT_EQ(controls.sendButton(), nullptr);
}

TEST(ClipboardControlsTest, TheButtonsDriveTheClipboardOnlyWhileItIsAvailable) {
    bool available = false;
    bool automatic = false;
    int sent = 0;
    int requested = 0;
    ClipboardControls controls(ClipboardControls::Clipboard{
        .available = [&] { return available; },
        .status = [] { return QStringLiteral("Shares text only, without images or files."); },
        .automatic = [&] { return automatic; },
        .setAutomatic = [&](bool on) { automatic = on; },
        .sendLocalText = [&] { ++sent; },
        .requestRemoteText = [&] { ++requested; }});
    EXPECT_FALSE(controls.sendButton()->isEnabled());
    EXPECT_TRUE(controls.statusShown().isEmpty());

    available = true;
    controls.refresh();
    EXPECT_EQ(controls.statusShown(), QStringLiteral("Shares text only, without images or files."));
    controls.sendButton()->click();
    controls.getButton()->click();
    controls.automaticSwitch()->click();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(requested, 1);
    EXPECT_TRUE(automatic);

    // The clipboard turning automatic mode off (its session ended) shows at the next refresh.
    automatic = false;
    controls.refresh();
    EXPECT_FALSE(controls.automaticSwitch()->isChecked());
}

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

// A live switch of the app language says every text again, the status asked anew from the
// clipboard, and leaves the switch and the buttons as the clipboard has them.
TEST(ClipboardControlsTest, ALiveLanguageSwitchSaysEveryTextAgainAndKeepsTheState) {
    testing::TemporaryHome home;
    testing::TestLanguages language;
    language.use(AppLanguage::english);
    bool automatic = true;
    int sent = 0;
    ClipboardControls controls(ClipboardControls::Clipboard{
        .available = [] { return true; },
        .status = [] { return Localizer::tr("Shares text only, without images or files."); },
        .automatic = [&] { return automatic; },
        .setAutomatic = [&](bool on) { automatic = on; },
        .sendLocalText = [&] { ++sent; },
        .requestRemoteText = [] {}});
    controls.resize(320, controls.sizeHint().height());
    controls.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controls));
    auto* status = controls.findChild<QLabel*>();
    ASSERT_NE(status, nullptr);

    struct Shown {
        QWidget* widget;
        QString text;
    };
    const auto shownText = [](QWidget* widget) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            return button->text();
        }
        return qobject_cast<QLabel*>(widget)->text();
    };
    struct Case {
        AppLanguage::Value language;
        std::vector<Shown> shown;
    };
    const Case cases[] = {
        {AppLanguage::simplifiedChinese,
         {{controls.sendButton(), QStringLiteral("发送本机文本")},
          {controls.getButton(), QStringLiteral("获取远程文本")},
          {controls.automaticSwitch(), QStringLiteral("自动发送复制的文本")},
          {status, QStringLiteral("仅共享文本，不含图片或文件。")}}},
        {AppLanguage::english,
         {{controls.sendButton(), QStringLiteral("Send local text")},
          {controls.getButton(), QStringLiteral("Get remote text")},
          {controls.automaticSwitch(), QStringLiteral("Send copied text automatically")},
          {status, QStringLiteral("Shares text only, without images or files.")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AppLanguage(c.language).rawValue().toStdString());
        language.use(c.language);
        for (const Shown& shown : c.shown) {
            EXPECT_TRUE(testing::waitUntil([&] { return shownText(shown.widget) == shown.text; }))
                << shownText(shown.widget).toStdString();
            EXPECT_EQ(accessibleName(shown.widget), shown.text);
        }
        EXPECT_TRUE(controls.automaticSwitch()->isChecked()) << "the switch is the clipboard's";
        EXPECT_TRUE(controls.sendButton()->isEnabled());
        EXPECT_TRUE(automatic) << "saying the texts again set the clipboard";
    }
    QTest::mouseClick(controls.sendButton(), Qt::LeftButton);
    EXPECT_EQ(sent, 1) << "the buttons still drive the clipboard";
}

}  // namespace
}  // namespace brimvale
