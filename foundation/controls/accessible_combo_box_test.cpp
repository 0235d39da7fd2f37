#include "foundation/controls/accessible_combo_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A combo box reads by what it chooses, its choice as its value: by its own name, else by the
// label it is the buddy of, else (nothing else says what it is) by its choice.
TEST(AccessibleComboBox, ReadsByWhatItChoosesWithItsChoiceAsItsValue) {
    readComboBoxesByTheirNames();
    struct Case {
        const char* what;
        QString name;
        QString label;
        QString heard;
    };
    const Case cases[] = {
        {"named", QStringLiteral("Theme"), QString(), QStringLiteral("Theme")},
        {"labelled", QString(), QStringLiteral("Language"), QStringLiteral("Language")},
        {"named and labelled", QStringLiteral("Theme"), QStringLiteral("Look"), QStringLiteral("Theme")},
        {"neither", QString(), QString(), QStringLiteral("Dark")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget row;
        auto* layout = new QVBoxLayout(&row);
        auto* label = new QLabel(c.label, &row);
        auto* box = new QComboBox(&row);
        layout->addWidget(label);
        layout->addWidget(box);
        box->addItems({QStringLiteral("System default"), QStringLiteral("Dark")});
        box->setCurrentIndex(1);
        if (!c.label.isEmpty()) {
            label->setBuddy(box);
        }
        if (!c.name.isEmpty()) {
            box->setAccessibleName(c.name);
        }
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), QAccessible::ComboBox);
        EXPECT_EQ(read->text(QAccessible::Name).toStdString(), c.heard.toStdString());
        EXPECT_EQ(read->text(QAccessible::Value).toStdString(), "Dark");
        // The choice followed as it changes, the name kept.
        box->setCurrentIndex(0);
        EXPECT_EQ(read->text(QAccessible::Value).toStdString(), "System default");
        if (!c.name.isEmpty() || !c.label.isEmpty()) {
            EXPECT_EQ(read->text(QAccessible::Name).toStdString(), c.heard.toStdString());
        }
        // Its choices hang below it, as a reader lists them.
        ASSERT_EQ(read->childCount(), 1);
        QAccessibleInterface* list = read->child(0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->object(), static_cast<QObject*>(box->view()));
        EXPECT_EQ(read->indexOfChild(list), 0);
    }
}

}  // namespace
}  // namespace brimvale
