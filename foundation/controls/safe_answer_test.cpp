#include "foundation/controls/safe_answer.h"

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

}  // namespace
}  // namespace brimvale
