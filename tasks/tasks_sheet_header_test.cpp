/*
 * Exercises the sheet header's texts, close callback and place in the tab order, along with the
 * icon button and the separator. The language test changes the app language and the default locale
 * before it builds each header, because the header resolves its texts while it is constructed. The
 * tab order test needs a real dialog that is shown, because the header reorders the stops in its
 * show event.
 */
#include "tasks/tasks_sheet_header.h"

#include "core/user_defaults.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_separator.h"
#include "testing/support/temporary_home.h"

#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

namespace brimvale {
namespace {

// A key with no translation comes back as itself, and that same shown title is what fills "Close
// %@". The click proves that the callback runs once per click.
TEST(TasksSheetHeader, UntranslatedTitleShowsTheKeyAndNamesTheCloseButton) {
    int closed = 0;
    TasksSheetHeader header(QStringLiteral("Unknown sheet key"), [&closed] { ++closed; });
    EXPECT_EQ(header.titleText(), QStringLiteral("Unknown sheet key"));
    EXPECT_EQ(header.closeButton()->accessibleName(), QStringLiteral("Close Unknown sheet key"));
    QTest::mouseClick(header.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
}

// A sheet's title and its close button read in the app's language, not the desktop's: the Chinese
// app on an English desktop, and the English app on a Chinese one.
TEST(TasksSheetHeader, ReadsInTheAppLanguageWhateverTheDesktopsIs) {
    const testing::TemporaryHome home;
    // Keeps the default locale of the moment, so that the end of the test can put it back for the
    // tests that follow in this process.
    const QLocale desktop;
    struct Case {
        const char* app;
        const char* desktop;
        const char* title;
        const char* closeName;
    };
    const Case cases[] = {
        {"zh-Hans", "en_US", "新建任务", "关闭新建任务"},
        {"en", "zh_CN", "New task", "Close New task"},
    };
    for (const Case& c : cases) {
        UserDefaults::standard().setString(QStringLiteral("app.language"), QString::fromLatin1(c.app));
        QLocale::setDefault(QLocale(QString::fromLatin1(c.desktop)));
        // An empty close function is allowed: the header checks it before calling.
        TasksSheetHeader header(QStringLiteral("New task"), {});
        EXPECT_EQ(header.titleText(), QString::fromUtf8(c.title)) << c.app << " on " << c.desktop;
        EXPECT_EQ(header.closeButton()->accessibleName(), QString::fromUtf8(c.closeName)) << c.app;
    }
    QLocale::setDefault(desktop);
}

// The sheet opens on its first field: the header's close button, made first, is its last stop.
TEST(TasksSheetHeader, TheCloseButtonIsTheSheetsLastStop) {
    QDialog sheet;
    auto* column = new QVBoxLayout(&sheet);
    auto* header = new TasksSheetHeader(
        QStringLiteral("Run Container"), [&sheet] { sheet.reject(); }, &sheet);
    column->addWidget(header);
    auto* image = new QLineEdit(&sheet);
    image->setObjectName(QStringLiteral("image"));
    column->addWidget(image);
    auto* run = new QPushButton(QStringLiteral("Run"), &sheet);
    run->setObjectName(QStringLiteral("run"));
    column->addWidget(run);
    header->closeButton()->setObjectName(QStringLiteral("close"));
    // Walks the focus chain, a ring, from the sheet until it comes round again, and lists the
    // names of the widgets that Tab stops at. The title label takes no tab focus, so it does not
    // appear.
    const auto stops = [&sheet] {
        QStringList order;
        for (QWidget* next = sheet.nextInFocusChain(); next != &sheet; next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
                order << next->objectName();
            }
        }
        return order.join(u' ').toStdString();
    };
    // Before the first show the chain is in order of creation, which puts the close button first.
    ASSERT_EQ(stops(), "close image run");
    // The first show moves "close" behind "image" and then behind "run". On the second it is
    // already last, and the header must leave the order alone. Hiding in between is what brings a
    // second show event.
    for (int opened = 0; opened < 2; ++opened) {
        sheet.show();
        EXPECT_EQ(stops(), "image run close") << "opened " << opened + 1 << " times";
        sheet.hide();
    }
}

TEST(TasksIconButton, TitleIsTooltipAndNameAndADisabledButtonIgnoresClicks) {
    TasksIconButton button(QStringLiteral("folder"), QStringLiteral("Open File…"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Open File…"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Open File…"));
    EXPECT_EQ(button.size(), QSize(30, 30));
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton);
    // The count stays at 1 after this, since a disabled button drops the second click.
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(TasksSeparator, IsOnePointHigh) {
    TasksSeparator separator;
    // Asks for a height of 10, which the fixed height holds to 1.
    separator.resize(200, 10);
    EXPECT_EQ(separator.height(), 1);
}

}  // namespace
}  // namespace brimvale
