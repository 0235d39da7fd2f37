#include "foundation/controls/safe_answer.h"

#include "foundation/controls/language_change.h"
#include "foundation/localization/localizer.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace brimvale {
namespace {

using testing::waitUntil;

// A question as the pages build them: the dialog, its safe answer and the answer that destroys.
struct AskedQuestion {
    std::unique_ptr<QDialog> dialog;
    QPushButton* safe = nullptr;
    QPushButton* destroys = nullptr;
};

// A message box's answer: its words and role; the first with the reject role is the safe one, the
// first destructive one the one that destroys. An empty text stands for the standard Cancel.
struct Answer {
    const char* text;
    QMessageBox::ButtonRole role;
};

AskedQuestion messageBox(QWidget* over, std::initializer_list<Answer> answers) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Sure?"),
                                             QStringLiteral("Sure?"), QMessageBox::NoButton, over);
    AskedQuestion question;
    for (const Answer& answer : answers) {
        auto* button = std::string(answer.text).empty()
                           ? qobject_cast<QPushButton*>(box->addButton(QMessageBox::Cancel))
                           : box->addButton(QString::fromUtf8(answer.text), answer.role);
        if (answer.role == QMessageBox::RejectRole && question.safe == nullptr) {
            question.safe = button;
        }
        if (answer.role == QMessageBox::DestructiveRole && question.destroys == nullptr) {
            question.destroys = button;
        }
    }
    question.dialog = std::move(box);
    return question;
}

struct QuestionShape {
    const char* what;
    std::function<AskedQuestion(QWidget*)> make;
};

const QuestionShape kQuestionShapes[] = {
    {"a message box with the destructive answer added first",
     [](QWidget* over) {
         return messageBox(
             over, {{"Discard all", QMessageBox::DestructiveRole}, {"Cancel", QMessageBox::RejectRole}});
     }},
    {"a message box with Cancel added first",
     [](QWidget* over) {
         return messageBox(over,
                           {{"Cancel", QMessageBox::RejectRole}, {"Delete", QMessageBox::DestructiveRole}});
     }},
    {"a message box with the standard Cancel",
     [](QWidget* over) {
         return messageBox(over,
                           {{"", QMessageBox::RejectRole}, {"Clear History", QMessageBox::DestructiveRole}});
     }},
    {"a message box whose safe answer is not Cancel, with a third answer",
     [](QWidget* over) {
         return messageBox(over, {{"Keep Editing", QMessageBox::RejectRole},
                                  {"Discard Draft", QMessageBox::DestructiveRole},
                                  {"Save and Continue", QMessageBox::AcceptRole}});
     }},
    {"a sheet of its own whose destructive button comes first and was the default",
     [](QWidget* over) {
         auto sheet = std::make_unique<QDialog>(over);
         auto* row = new QHBoxLayout(sheet.get());
         auto* destroys = new QPushButton(QStringLiteral("Delete task"));
         destroys->setDefault(true);
         auto* safe = new QPushButton(QStringLiteral("Cancel"));
         safe->setAutoDefault(false);
         row->addWidget(destroys);
         row->addWidget(safe);
         QObject::connect(safe, &QPushButton::clicked, sheet.get(), &QDialog::reject);
         QObject::connect(destroys, &QPushButton::clicked, sheet.get(), &QDialog::accept);
         return AskedQuestion{std::move(sheet), safe, destroys};
     }},
};

// Shows a window, makes the question of `shape` over it and opens it as the pages do; false unless
// the question has the keyboard.
bool openOverAWindow(QWidget& window, const QuestionShape& shape, AskedQuestion& question) {
    window.resize(400, 300);
    window.show();
    if (!QTest::qWaitForWindowActive(&window)) {
        return false;
    }
    question = shape.make(&window);
    makeSafeAnswerTheDefault(*question.dialog, question.safe);
    question.dialog->setWindowModality(Qt::WindowModal);
    question.dialog->open();
    return waitUntil([&] { return question.dialog->isActiveWindow(); });
}

TEST(SafeAnswer, AQuestionThatDestroysOpensWithTheKeyboardOnItsSafeAnswerWhichReturnGives) {
    for (const QuestionShape& shape : kQuestionShapes) {
        QWidget window;
        AskedQuestion question;
        ASSERT_TRUE(openOverAWindow(window, shape, question)) << shape.what;
        int safe = 0;
        int destroys = 0;
        QObject::connect(question.safe, &QPushButton::clicked, [&safe] { ++safe; });
        QObject::connect(question.destroys, &QPushButton::clicked, [&destroys] { ++destroys; });
        EXPECT_EQ(QApplication::focusWidget(), question.safe)
            << shape.what << ": the keyboard opens on "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return !question.dialog->isVisible(); })) << shape.what;
        EXPECT_EQ(safe, 1) << shape.what << ": Return did not give the safe answer";
        EXPECT_EQ(destroys, 0) << shape.what << ": Return destroyed";
    }
}

TEST(SafeAnswer, EscapeGivesTheSafeAnswerAsWell) {
    for (const QuestionShape& shape : kQuestionShapes) {
        QWidget window;
        AskedQuestion question;
        ASSERT_TRUE(openOverAWindow(window, shape, question)) << shape.what;
        QTest::keyClick(question.dialog.get(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !question.dialog->isVisible(); })) << shape.what;
        if (auto* box = qobject_cast<QMessageBox*>(question.dialog.get())) {
            EXPECT_EQ(box->clickedButton(), question.safe) << shape.what;
        } else {
            EXPECT_EQ(question.dialog->result(), QDialog::Rejected) << shape.what;
        }
    }
}

// A question given no title of its own would show the program's name in its title bar: it is
// titled with the name of its action, or without one with its question, again after a change of
// language while it is open; a title of its own stays as it was given, in either language, unless
// an action is named, which a title bar shows whole where it cuts a long question.
TEST(SafeAnswer, AQuestionIsTitledInTheAppsLanguage) {
    testing::TestLanguages language;
    const struct {
        const char* what;
        const char* title;    // the box's own title; none when null
        const char* action;   // the action named to the helper; none when null
        const char* english;  // the title shown in each language
        const char* chinese;
    } cases[] = {
        {"a question without a title", nullptr, nullptr, "Discard this recording?", "丢弃这段录制？"},
        {"a question with a title of its own", "Unsaved changes", nullptr, "Unsaved changes", "未保存的更改"},
        {"a question naming its action", nullptr, "Discard Recording", "Discard Recording", "丢弃录制"},
        {"a question with a title that names its action", "Discard this recording?", "Discard Recording",
         "Discard Recording", "丢弃录制"},
    };
    for (const auto& c : cases) {
        language.use(AppLanguage::english);
        QWidget window;
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << c.what;
        auto* box = new QMessageBox(&window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QPushButton* cancel = box->addButton(QString(), QMessageBox::RejectRole);
        box->addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
        const char* title = c.title;
        sayNowAndOnLanguageChange(*box, [box, cancel, title] {
            if (title != nullptr) {
                box->setWindowTitle(Localizer::tr(title));
            }
            box->setText(Localizer::tr("Discard this recording?"));
            cancel->setText(Localizer::tr("Cancel"));
        });
        makeSafeAnswerTheDefault(*box, cancel, c.action);
        box->open();
        ASSERT_TRUE(waitUntil([&] { return box->isVisible(); })) << c.what;
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.english)) << c.what;
        const QString chinese = QString::fromUtf8(c.chinese);
        language.use(AppLanguage::simplifiedChinese);
        EXPECT_TRUE(waitUntil([&] { return box->windowTitle() == chinese; }))
            << c.what << ": after the change of language " << box->windowTitle().toStdString();
        EXPECT_EQ(box->text(), QStringLiteral("丢弃这段录制？")) << c.what;
    }
}

}  // namespace
}  // namespace brimvale
