#pragma once

#include <QString>

namespace brimvale {

// The two questions the notes ask before unsaved edits are lost; tests answer them directly.
class NoteQuestions {
public:
    virtual ~NoteQuestions() = default;
    // "Quit without saving?"; true for "Quit Without Saving".
    virtual bool confirmQuitWithoutSaving() = 0;
    // The sign-out could not save the page; `why` is the failure's text. True for "Sign out".
    virtual bool confirmSignOutDiscarding(const QString& why) = 0;
};

// The questions as modal message boxes.
class MessageBoxNoteQuestions : public NoteQuestions {
public:
    bool confirmQuitWithoutSaving() override;
    bool confirmSignOutDiscarding(const QString& why) override;
};

// Gives fixed answers and counts the questions; for tests.
class FixedNoteQuestions : public NoteQuestions {
public:
    bool confirmQuitWithoutSaving() override {
        ++quitQuestions;
        return quit;
    }
    bool confirmSignOutDiscarding(const QString& why) override {
        ++signOutQuestions;
        lastReason = why;
        return signOut;
    }
    bool quit = false;
    bool signOut = false;
    int quitQuestions = 0;
    int signOutQuestions = 0;
    QString lastReason;
};

}  // namespace brimvale
