// The notes coordinator tied to a real account session signed in against the stand-in service,
// wired as the application wires it: the editor follows the signed-in account, and edits left in
// the page when that account signs out come back to that account alone.
#include "account/session/session_against_service.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "notes/drafts/note_draft_recovery.h"
#include "notes/host/local_notes.h"
#include "notes/host/note_folder_picker.h"
#include "notes/host/note_host.h"
#include "notes/host/note_questions.h"
#include "notes/vault/note_vault_test_support.h"
#include "platform/web/page_text.h"
#include "platform/web/web_message_bridge.h"
#include "testing/support/wait_until.h"

#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace brimvale {
namespace {

using nlohmann::json;
using session_test::Computer;
using session_test::SessionAgainstService;

// Adds a notes folder, a draft store and settings of its own to the session fixture, so the test
// touches neither the process-wide store nor the user's settings.
class NotesWithAStandInSession : public SessionAgainstService {
protected:
    static json evaluate(NoteHost* host, const QString& expression) {
        // The bridge answers with JSON text. Parsed, a script's null equals json(nullptr) and
        // cannot be confused with the string "null".
        return json::parse(runSync(host->bridge().evaluate(expression)).toStdString());
    }

    // The editor of whoever is signed in, once its page has loaded.
    static NoteHost* readyEditor(LocalNotes& notes) {
        // Uses EXPECT because ASSERT needs a function returning void; callers stop on a null host
        // themselves.
        NoteHost* host = notes.currentEditor();
        EXPECT_NE(host, nullptr);
        if (host != nullptr) {
            EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return host->isReady(); }, std::chrono::seconds(90)));
        }
        return host;
    }

    // What the page's own draft request gives the signed-in account: the text, or null.
    static json restorableText(NoteHost* host) {
        // Asks through the page's message channel, so the host's own login decides what comes
        // back. A rejected request becomes a "failed: " string, which keeps an error from passing
        // as "no draft".
        return evaluate(host, QStringLiteral("window.brimvale.messageHandlers.note.postMessage({op: 'restoreDraft'})"
                                             ".then((draft) => draft ? draft.text : null, (e) => 'failed: ' + e.message)"));
    }

    testing::NoteVaultFolder folder_;
    // The coordinator and its hosts keep plain pointers to this store. As a fixture member it
    // outlives the locals of the test body.
    NoteDraftRecovery drafts_{home_.path() + QStringLiteral("/Note Recovery")};
    UserDefaults defaults_{home_.path() + QStringLiteral("/defaults.ini")};
};

TEST_F(NotesWithAStandInSession, EditsLeftAtSignOutComeBackToThatAccountAlone) {
    Computer computer;
    // Declared before the coordinator and so destroyed after it, because the coordinator's
    // signedInLogin callback reads the session.
    std::unique_ptr<AccountSession> session = start(computer);
    LocalNotes notes(LocalNotes::Dependencies{
        .signedInLogin = [&]() -> std::optional<QString> {
            // Without both the flag and the record nobody counts as signed in, so the email is
            // never read from a missing record.
            if (!session->isSignedIn() || !session->record()) {
                return std::nullopt;
            }
            return session->record()->email;
        },
        .makeHost = [this](const QString& login, std::function<bool()> authorized) {
            auto picker = std::make_shared<FixedNoteFolderPicker>();
            picker->folder = folder_.root();
            NoteHost::Dependencies dependencies;
            dependencies.picker = picker;
            // The host gets the same store as the coordinator, otherwise the coordinator would
            // wait for captures in one store while the host wrote to another.
            dependencies.drafts = &drafts_;
            dependencies.defaults = &defaults_;
            dependencies.authorized = std::move(authorized);
            auto host = std::make_unique<NoteHost>(login, std::move(dependencies));
            host->view()->resize(900, 600);
            host->view()->show();
            return host;
        },
        .drafts = &drafts_,
        .questions = std::make_shared<FixedNoteQuestions>(),
    });
    // This connection closes the editor once the flag turns false, while the hook below runs
    // prepareForSignOut() for the sign-out, so the page gets its chance to save before it is
    // closed.
    QObject::connect(session.get(), &AccountSession::isSignedInChanged, &notes, &LocalNotes::signedInChanged);
    session->setPrepareLocalEditsForLogout([&notes] { return notes.prepareForSignOut(); });
    // Nobody is signed in yet, so asking for the editor must not make a host.
    EXPECT_EQ(notes.currentEditor(), nullptr);

    signIn(*session, QStringLiteral("ann@example.com"));
    NoteHost* ann = readyEditor(notes);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->login(), session->record()->email);
    // Setting value from a script fires no input event, so one is dispatched by hand to let the
    // page notice the edit. The text goes in as a quoted literal.
    evaluate(ann, QStringLiteral("(() => { const e = document.getElementById('editor'); e.value = %1; "
                                 "e.dispatchEvent(new Event('input')); })()")
                      .arg(jsonStringLiteral(QStringLiteral("thoughts with no note yet"))));

    // Ownership leaves the coordinator at sign-out, so a guarded pointer is the way to see when
    // the host has deleted itself.
    QPointer<NoteHost> closing(ann);
    runSync(session->signOut());
    EXPECT_FALSE(session->isSignedIn());
    EXPECT_EQ(notes.currentEditor(), nullptr);
    // The draft is captured while the host closes, so reading the folder before the host has gone
    // could miss it.
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return closing.isNull(); }, std::chrono::seconds(60)));

    // As after a restart: a fresh reader of the same folder finds the draft, for Ann only.
    NoteDraftRecovery afterRestart(drafts_.directory());
    const auto kept = afterRestart.latestDraftNow(QStringLiteral("ann@example.com"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->at(QStringLiteral("text")), QStringLiteral("thoughts with no note yet"));
    EXPECT_FALSE(afterRestart.latestDraftNow(QStringLiteral("bo@example.com")));

    signIn(*session, QStringLiteral("bo@example.com"));
    NoteHost* bo = readyEditor(notes);
    ASSERT_NE(bo, nullptr);
    // Ann's draft is still in the folder at this point; Bo's page must get null rather than the
    // newest file.
    EXPECT_EQ(restorableText(bo), json(nullptr));
    runSync(session->signOut());
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return !notes.hasClosingHosts(); }, std::chrono::seconds(60)));

    signIn(*session, QStringLiteral("ann@example.com"));
    NoteHost* again = readyEditor(notes);
    ASSERT_NE(again, nullptr);
    // Bo's whole session, sign-out included, left Ann's draft in place, and her new host gets it
    // back.
    EXPECT_EQ(restorableText(again), json("thoughts with no note yet"));

    // Closes the last host and waits for it, since it still uses the store and settings that go
    // with the fixture.
    notes.closeEditor();
    EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return !notes.hasClosingHosts(); }, std::chrono::seconds(60)));
}

}  // namespace
}  // namespace brimvale
