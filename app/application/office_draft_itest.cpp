// Office edits survive a kill of the real application: `brimvale` opens a LibreOffice document
// handed to it from outside, text is typed into its Word page (driven over the web engine's
// DevTools protocol, the one way into another process's page), and once typing has paused the
// process is killed with SIGKILL. The next start offers the edits back; restored and saved, they
// are in the file, as `unzip -p` reads it.
#include "account/api/account_api.h"
#include "account/api/account_environment.h"
#include "account/session/account_session.h"
#include "account/session/stored_account_reset.h"
#include "core/run_sync.h"
#include "foundation/secure_storage/credential_vault.h"
#include "platform/keychain/keychain.h"
#include "testing/devtools/web_page_driver.h"
#include "testing/standin/process_stand_in.h"
#include "testing/standin/standin_service.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace brimvale {
namespace {

using nlohmann::json;
using testing::ProcessStandIn;
using testing::waitUntil;
using testing::WebPageDriver;

constexpr std::chrono::seconds kPatience{90};

QByteArray documentXml(const QString& package) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), package, QStringLiteral("word/document.xml")});
    unzip.waitForFinished(30000);
    return unzip.readAllStandardOutput();
}

// The word/document.xml of every draft the Word tool keeps in `folder`.
QList<QByteArray> draftDocuments(const QString& folder) {
    QList<QByteArray> documents;
    QTemporaryDir scratch;
    QDirIterator drafts(folder, {QStringLiteral("*.json")}, QDir::Files);
    while (drafts.hasNext()) {
        QFile file(drafts.next());
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const json draft = json::parse(file.readAll().toStdString(), nullptr, false);
        if (!draft.is_object() || !draft.contains("base64") || !draft["base64"].is_string()) {
            continue;
        }
        QFile package(scratch.path() + QStringLiteral("/draft.docx"));
        package.open(QIODevice::WriteOnly | QIODevice::Truncate);
        package.write(QByteArray::fromBase64(QByteArray::fromStdString(draft["base64"].get<std::string>())));
        package.close();
        documents.append(documentXml(package.fileName()));
    }
    return documents;
}

class OfficeDraftAfterAKill : public ::testing::Test {
protected:
    // Signed in once for the program, in the keyring the application restores the session from;
    // the process's own session lives as long as the process, as the application's does.
    static void SetUpTestSuite() {
        standIn_ = new ProcessStandIn;
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            return;  // SetUp says why
        }
        testing::forgetStoredAccount(*CredentialVault::over(Keychain::system()),
                                     AccountEnvironment::current());
        AccountSession& session = AccountSession::shared();
        const QString email = QStringLiteral("ada@example.com");
        runSync(session.requestEmailCode(email, standIn_->service().issueVerificationToken()));
        if (const std::optional<QString> code = standIn_->service().lastCode(email)) {
            runSync(session.verifyEmailCode(*code));
        }
        waitUntil([] { return AccountAPI::callsInFlight() == 0; }, std::chrono::seconds(30));
    }
    static void TearDownTestSuite() { delete standIn_; }

    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "needs the keyring fixture";
        ASSERT_EQ(AccountEnvironment::current().originText(), standIn_->server().origin());
        ASSERT_TRUE(AccountSession::shared().isSignedIn())
            << AccountSession::shared().messageText().toStdString();

        // A letter LibreOffice writes, handed to the application as a file manager hands it.
        QDir().mkpath(home_.path() + QStringLiteral("/outside"));
        const QString flat = home_.path() + QStringLiteral("/outside/Letter.fodt");
        QFile source(flat);
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text><text:p>Dear reader,</text:p></office:text></office:body></office:document>
)");
        source.close();
        QProcess soffice;
        soffice.start(QStringLiteral("soffice"),
                      {QStringLiteral("-env:UserInstallation=file://") + home_.path() + QStringLiteral("/lo"),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("docx:MS Word 2007 XML"), QStringLiteral("--outdir"),
                       home_.path() + QStringLiteral("/outside"), flat});
        ASSERT_TRUE(soffice.waitForFinished(180000));
        letter_ = home_.path() + QStringLiteral("/outside/Letter.docx");
        ASSERT_TRUE(QFile::exists(letter_));
    }

    // `brimvale` as a file manager starts it for `files`, in the test's home, keyring and display,
    // with its web pages reachable over DevTools on `port`; its standard error is kept when asked.
    std::unique_ptr<QProcess> start(const QStringList& files, quint16 port, bool keepErrors = false) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.path() + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING"),
                           QStringLiteral("127.0.0.1:%1").arg(port));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(keepErrors ? QProcess::MergedChannels
                                                  : QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(BRIMVALE_EXECUTABLE), files);
        started_.push_back(process.get());
        return process;
    }

    QString drafts() const {
        return home_.path() + QStringLiteral("/Documents/Brimvale/Word/.brimvale-drafts");
    }

    void TearDown() override {
        // Whatever an assertion left running goes as a kill would take it.
        for (const QPointer<QProcess>& process : started_) {
            if (process && process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }

    static inline ProcessStandIn* standIn_ = nullptr;
    // A test may end its own processes first.
    std::vector<QPointer<QProcess>> started_;
    testing::TemporaryHome home_;
    QString letter_;
};

const char* const kFirstParagraph =
    "document.getElementById('editor').contentWindow.document.querySelector('#page p')?.textContent ?? ''";

TEST_F(OfficeDraftAfterAKill, EditsTypedBeforeTheKillAreOfferedAtTheNextStartAndSaved) {
    const quint16 firstPort = WebPageDriver::freePort();
    std::unique_ptr<QProcess> first = start({letter_}, firstPort);
    WebPageDriver page(firstPort);
    ASSERT_TRUE(page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
    ASSERT_TRUE(
        waitUntil([&] { return page.evaluate(QString::fromUtf8(kFirstParagraph)) == json("Dear reader,"); },
                  kPatience));
    // The caret at the end of the letter's text, then typing as an input method commits it.
    ASSERT_EQ(page.evaluate(QStringLiteral(
                  "(() => { const frame = document.getElementById('editor').contentWindow; frame.focus(); "
                  "const text = frame.document.getElementById('page'); text.focus(); "
                  "const p = text.querySelector('p'); frame.getSelection().collapse(p.lastChild, "
                  "p.lastChild.length); "
                  "return frame.document.activeElement === text; })()")),
              json(true));
    ASSERT_TRUE(page.insertText(QStringLiteral(" typed before the kill")));
    EXPECT_EQ(page.evaluate(QString::fromUtf8(kFirstParagraph)), json("Dear reader, typed before the kill"));
    EXPECT_TRUE(waitUntil(
        [&] { return page.evaluate(QStringLiteral("BV.state().status")) == json("Not saved yet"); }));
    // Once typing has paused the edits are on disk; the kill gives the page no chance to save.
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<QByteArray> documents = draftDocuments(drafts());
            return documents.size() == 1 && documents.front().contains("Dear reader, typed before the kill");
        },
        std::chrono::seconds(30)));
    first->kill();
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(QFile::exists(home_.path() + QStringLiteral("/Documents/Brimvale/Word/Letter.docx")));

    // The next start, for the same letter: the page offers the edits.
    const quint16 secondPort = WebPageDriver::freePort();
    std::unique_ptr<QProcess> second = start({letter_}, secondPort);
    WebPageDriver again(secondPort);
    ASSERT_TRUE(again.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
    ASSERT_TRUE(waitUntil(
        [&] {
            return again.evaluate(QStringLiteral("document.getElementById('draftBanner')?.hidden")) ==
                   json(false);
        },
        kPatience));
    const std::optional<json> offer =
        again.evaluate(QStringLiteral("document.getElementById('draftText').textContent"));
    ASSERT_TRUE(offer && offer->is_string());
    EXPECT_TRUE(QString::fromStdString(offer->get<std::string>())
                    .startsWith(QStringLiteral("Unsaved edits to “Letter.docx” from ")))
        << offer->dump();
    again.evaluate(QStringLiteral("document.getElementById('draftRestore').click(), true"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return again.evaluate(QString::fromUtf8(kFirstParagraph)) ==
                   json("Dear reader, typed before the kill");
        },
        kPatience));
    EXPECT_EQ(again.evaluate(QStringLiteral("BV.state().status")), json("Not saved yet"));

    // Saved, the library's file holds the edits and the draft is gone.
    const std::optional<json> saved =
        again.evaluate(QStringLiteral("BV.save().then(() => BV.state().current.name)"));
    EXPECT_EQ(saved, json("Letter.docx"));
    EXPECT_TRUE(documentXml(home_.path() + QStringLiteral("/Documents/Brimvale/Word/Letter.docx"))
                    .contains("Dear reader, typed before the kill"));
    EXPECT_TRUE(waitUntil([&] { return QDir(drafts()).entryList(QDir::Files).isEmpty(); }));
    second->terminate();
    if (!second->waitForFinished(30000)) {
        second->kill();
        second->waitForFinished(10000);
    }
}

// Quitting as a service manager asks (SIGTERM) with a Word page and the notes open ends every web
// page before the web engine, which ends with the application object: the engine reports a page
// still standing when its profile goes, once per page, and says nothing else of an orderly end.
TEST_F(OfficeDraftAfterAKill, QuittingEndsEveryWebPageBeforeTheWebEngine) {
    const QString note = home_.path() + QStringLiteral("/outside/Plan.md");
    QFile plan(note);
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write("# Plan\n\nWrite the letter.\n");
    plan.close();
    const quint16 port = WebPageDriver::freePort();
    std::unique_ptr<QProcess> running = start({note, letter_}, port, true);
    WebPageDriver word(port);
    ASSERT_TRUE(word.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience))
        << running->readAll().toStdString();
    ASSERT_TRUE(
        waitUntil([&] { return word.evaluate(QString::fromUtf8(kFirstParagraph)) == json("Dear reader,"); },
                  kPatience));
    WebPageDriver notes(port);
    ASSERT_TRUE(notes.attach(QStringLiteral("brimvale-note://"), kPatience));
    running->terminate();
    ASSERT_TRUE(running->waitForFinished(60000));
    const QString output = QString::fromUtf8(running->readAll());
    EXPECT_EQ(running->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running->exitCode(), 0);
    EXPECT_FALSE(output.contains(QStringLiteral("WebEnginePage still not deleted"))) << output.toStdString();
}

}  // namespace
}  // namespace brimvale
