/*
 * Tests the small task controls one by one: search field, text and notes fields, completion
 * button, status badge and labelled row. Colour choices are checked through static functions,
 * while tests of visibility, focus or layout show the widget and wait until its window is exposed,
 * because those are not settled earlier.
 */
#include "tasks/tasks_completion_button.h"
#include "tasks/tasks_field_row.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_search_field.h"
#include "tasks/tasks_status_badge.h"
#include "tasks/tasks_text_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TasksSearchField, ClearButtonComesAndGoesWithTheText) {
    TasksSearchField field(QStringLiteral("Search tasks"));
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    // A child of a window that is not shown reports isVisible() as false in any case, so this
    // check means something because the field is already exposed.
    EXPECT_FALSE(field.clearButton()->isVisible());
    field.lineEdit()->setFocus();
    QTest::keyClicks(field.lineEdit(), "a");
    EXPECT_TRUE(field.clearButton()->isVisible());
    QTest::mouseClick(field.clearButton(), Qt::LeftButton);
    EXPECT_EQ(field.text(), QString());
    EXPECT_FALSE(field.clearButton()->isVisible());
    EXPECT_EQ(field.height(), 38);
}

TEST(TasksTextField, OutlineAndTextColoursFollowTheState) {
    EXPECT_EQ(TasksTextField::outlineColor(true, true), tasksRed);
    EXPECT_EQ(TasksTextField::outlineColor(false, true), tasksAccent);
    EXPECT_EQ(TasksTextField::outlineColor(false, false), tasksBorder);
    EXPECT_EQ(TasksTextField::textColor(false, false), tasksPrimaryText);
    EXPECT_EQ(TasksTextField::textColor(true, true), tasksSecondaryText);
    // This pair of flags yields no colour, and it is also the pair expected to be struck through
    // below. With the second flag set as well, the text has the secondary colour and no strike.
    EXPECT_EQ(TasksTextField::textColor(true, false), std::nullopt);
    EXPECT_TRUE(TasksTextField::showsStruckThrough(true, false));
    EXPECT_FALSE(TasksTextField::showsStruckThrough(true, true));
}

TEST(TasksTextField, CompletingAFocusedFieldTakesItsFocusAndSizesFollowLarge) {
    TasksTextField field(QStringLiteral("Title"), true);
    field.setAutofocus(true);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    // Keyboard focus goes to the active window, and activation may arrive later, so the test asks
    // for it and then waits for the focus.
    QApplication::setActiveWindow(&field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field.isFocused(); }));
    field.setCompleted(true);
    EXPECT_FALSE(field.isFocused());
    EXPECT_GE(field.minimumHeight(), 48);
    TasksTextField small(QStringLiteral("Title"));
    EXPECT_GE(small.minimumHeight(), 38);
    EXPECT_EQ(small.editor()->font().pixelSize(), 14);
}

TEST(TasksNotesField, PlaceholderOnlyWhileEmpty) {
    TasksNotesField notes(120);
    EXPECT_TRUE(notes.placeholderShown());
    EXPECT_EQ(notes.editor()->placeholderText(), QStringLiteral("Add notes…"));
    // One space already counts as text: the placeholder goes by emptiness, not by visible
    // characters.
    notes.setText(QStringLiteral(" "));
    EXPECT_FALSE(notes.placeholderShown());
}

TEST(TasksCompletionButton, SymbolAndNameFollowCompletion) {
    TasksCompletionButton button;
    EXPECT_EQ(button.symbol(), QStringLiteral("circle"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Complete task"));
    button.setCompleted(true);
    EXPECT_EQ(button.symbol(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Reopen task"));
}

TEST(TasksStatusBadge, ReadsOnlyStringValues) {
    struct Case {
        QString kind;
        QVariantMap data;
        QString label;
        QString color;
    };
    // A task is labelled by its title even if a name is present. In the last row QVariant could
    // convert 5 and 3 to strings, yet label and colour must stay empty because the values are not
    // strings.
    const Case cases[] = {
        {"status", {{"name", "Doing"}, {"color", "green"}}, "Doing", "green"},
        {"task", {{"title", "Write"}, {"name", "ignored"}}, "Write", ""},
        {"status", {{"name", 5}, {"color", 3}}, "", ""},
    };
    for (const auto& c : cases) {
        TasksStatusBadge badge(c.kind, c.data);
        EXPECT_EQ(badge.label(), c.label);
        EXPECT_EQ(badge.colorName(), c.color);
    }
}

// At its own size a badge shows its whole name, short ones with spaces included.
TEST(TasksStatusBadge, ItsSizeHoldsTheWholeName) {
    for (const char* name : {"To do", "Done", "In progress", "Testing", "i i i", "WWW"}) {
        TasksStatusBadge badge(QStringLiteral("status"), {{QStringLiteral("name"), QString::fromUtf8(name)}});
        // Takes off the 38 pixels of the badge's width that are not text. elidedText() returns the
        // name unchanged only if it fits in the rest.
        const int textWidth = badge.sizeHint().width() - 11 - 9 - 7 - 11;
        EXPECT_EQ(badge.fontMetrics().elidedText(badge.label(), Qt::ElideRight, textWidth), badge.label()) << name;
    }
}

TEST(TasksFieldRow, TitleColumnIsSixtyFourWide) {
    // Allocated on the heap because the row becomes its parent and deletes it.
    auto* content = new QLineEdit();
    TasksFieldRow row(QStringLiteral("Project"), content);
    row.resize(400, 40);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    EXPECT_EQ(content->parentWidget(), &row);
    EXPECT_GE(content->x(), 64 + 12);
}

}  // namespace
}  // namespace brimvale
