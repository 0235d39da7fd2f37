/*
 * Asks the user, in blocking warning boxes, whether unsaved note edits may be lost. Both methods
 * build a box on the stack, add a button that keeps the edits and one that gives them up, then run
 * it and compare the clicked button with the latter. Nothing is saved or discarded here; the
 * caller acts on the returned bool.
 */
#include "notes/host/note_questions.h"

#include "foundation/controls/safe_answer.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace brimvale {

bool MessageBoxNoteQuestions::confirmQuitWithoutSaving() {
    QMessageBox alert(QMessageBox::Warning, QString(), Localizer::tr("Quit without saving?"));
    alert.setInformativeText(Localizer::tr("Brimvale could not finish saving changes in these editors.") +
                             QStringLiteral("\n\n") + Localizer::tr("Note"));
    QPushButton* keep = alert.addButton(Localizer::tr("Keep Editing"), QMessageBox::RejectRole);
    QPushButton* quit = alert.addButton(Localizer::tr("Quit Without Saving"), QMessageBox::DestructiveRole);
    makeSafeAnswerTheDefault(alert, keep, QT_TRANSLATE_NOOP("Localizable", "Quit"));
    alert.exec();
    // Escape or closing the box never yields `quit`, so dismissal counts as false. The box owns
    // its buttons, so the pointers stay valid until return.
    return alert.clickedButton() == quit;
}

bool MessageBoxNoteQuestions::confirmSignOutDiscarding(const QString& why) {
    // Read once so that the question and both button labels share one language; `why` is shown
    // exactly as passed.
    const QLocale locale = AppLanguage::current().locale();
    QMessageBox alert(QMessageBox::Warning, QString(),
                      localizedStringForLocale(
                          QString::fromUtf8(QT_TRANSLATE_NOOP(
                              "Localizable", "Note changes could not be saved. Discard the unsaved edits and sign out?")),
                          locale));
    alert.setInformativeText(why);
    QPushButton* cancel = alert.addButton(localizedStringForLocale(QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Cancel")), locale), QMessageBox::RejectRole);
    QPushButton* signOut =
        alert.addButton(localizedStringForLocale(QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Sign out")), locale), QMessageBox::AcceptRole);
    makeSafeAnswerTheDefault(alert, cancel, QT_TRANSLATE_NOOP("Localizable", "Sign Out"));
    alert.exec();
    return alert.clickedButton() == signOut;
}

}  // namespace brimvale
