/*
 * Exercises the small controls of the tasks pages, mostly through their accessors and static
 * colour rules, so that few checks depend on pixels. Each test builds its own widgets and shares
 * no state with the others. Where visibility, focus or layout is checked on a live widget, the
 * test shows it and waits for exposure first, since these settle only once the window is up.
 */
#include "tasks/mac_tasks_completion_button.h"
#include "tasks/mac_tasks_field_row.h"
#include "tasks/mac_tasks_icon_button.h"
#include "tasks/mac_tasks_palette.h"
#include "tasks/mac_tasks_search_field.h"
#include "tasks/mac_tasks_status_badge.h"
#include "tasks/mac_tasks_text_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(MacTasksSearchField, ClearButtonComesAndGoesWithTheText) {
    MacTasksSearchField field(QStringLiteral("Search tasks"));
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    // A child of an unshown window is never visible, so this check proves something only after the
    // exposure: the field itself hides the button.
    EXPECT_FALSE(field.clearButton()->isVisible());
    field.lineEdit()->setFocus();
    QTest::keyClicks(field.lineEdit(), "a");
    EXPECT_TRUE(field.clearButton()->isVisible());
    // Follows the whole loop: the click empties the line edit, and the change of text hides the
    // button again.
    QTest::mouseClick(field.clearButton(), Qt::LeftButton);
    EXPECT_EQ(field.text(), QString());
    EXPECT_FALSE(field.clearButton()->isVisible());
    EXPECT_EQ(field.height(), 38);
}

TEST(MacTasksTextField, OutlineAndTextColoursFollowTheState) {
    // The first flag outranks the second: with both set the outline is red, not the accent.
    EXPECT_EQ(MacTasksTextField::outlineColor(true, true), tasksRed);
    EXPECT_EQ(MacTasksTextField::outlineColor(false, true), tasksAccent);
    EXPECT_EQ(MacTasksTextField::outlineColor(false, false), tasksBorder);
    EXPECT_EQ(MacTasksTextField::textColor(false, false), tasksPrimaryText);
    EXPECT_EQ(MacTasksTextField::textColor(true, true), tasksSecondaryText);
    // The one pair without a text colour is also the pair for which showsStruckThrough() is true
    // below.
    EXPECT_EQ(MacTasksTextField::textColor(true, false), std::nullopt);
    EXPECT_TRUE(MacTasksTextField::showsStruckThrough(true, false));
    EXPECT_FALSE(MacTasksTextField::showsStruckThrough(true, true));
}

TEST(MacTasksTextField, CompletingAFocusedFieldTakesItsFocusAndSizesFollowLarge) {
    MacTasksTextField field(QStringLiteral("Title"), true);
    field.setAutofocus(true);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    // A widget takes keyboard focus only in the active window, and activation may arrive late,
    // hence the wait after it.
    QApplication::setActiveWindow(&field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field.isFocused(); }));
    field.setCompleted(true);
    // Checked with no wait in between, so the focus must be gone by the time setCompleted()
    // returns.
    EXPECT_FALSE(field.isFocused());
    EXPECT_GE(field.minimumHeight(), 48);
    MacTasksTextField small(QStringLiteral("Title"));
    EXPECT_GE(small.minimumHeight(), 38);
    EXPECT_EQ(small.editor()->font().pixelSize(), 14);
}

TEST(MacTasksNotesField, PlaceholderOnlyWhileEmpty) {
    MacTasksNotesField notes(120);
    EXPECT_TRUE(notes.placeholderShown());
    EXPECT_EQ(notes.editor()->placeholderText(), QStringLiteral("Add notes…"));
    // A single space already counts as text; the placeholder rule does not trim.
    notes.setText(QStringLiteral(" "));
    EXPECT_FALSE(notes.placeholderShown());
}

TEST(MacTasksCompletionButton, SymbolAndNameFollowCompletion) {
    MacTasksCompletionButton button;
    EXPECT_EQ(button.symbol(), QStringLiteral("circle"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Complete task"));
    button.setCompleted(true);
    EXPECT_EQ(button.symbol(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Reopen task"));
}

TEST(MacTasksStatusBadge, ReadsOnlyStringValues) {
    struct Case {
        QString kind;
        QVariantMap data;
        QString label;
        QString color;
    };
    // The second row shows that a task is labelled by its title even beside a name, and that a
    // missing colour reads as empty. In the third, the numbers 5 and 3 are not turned into text.
    const Case cases[] = {
        {"status", {{"name", "Doing"}, {"color", "green"}}, "Doing", "green"},
        {"task", {{"title", "Write"}, {"name", "ignored"}}, "Write", ""},
        {"status", {{"name", 5}, {"color", 3}}, "", ""},
    };
    for (const auto& c : cases) {
        MacTasksStatusBadge badge(c.kind, c.data);
        EXPECT_EQ(badge.label(), c.label);
        EXPECT_EQ(badge.colorName(), c.color);
    }
}

TEST(MacTasksFieldRow, TitleColumnIsSixtyFourWide) {
    // Created without a parent because the row adopts it, as the parentWidget() check confirms;
    // the row then deletes it.
    auto* content = new QLineEdit();
    MacTasksFieldRow row(QStringLiteral("Project"), content);
    row.resize(400, 40);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    EXPECT_EQ(content->parentWidget(), &row);
    // The 64 of the title column and 12 more put the content at x = 76 or further right.
    EXPECT_GE(content->x(), 64 + 12);
}

}  // namespace
}  // namespace brimvale
