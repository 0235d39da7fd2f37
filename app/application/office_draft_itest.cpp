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
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>

namespace brimvale {
namespace {

using nlohmann::json;
using testing::ProcessStandIn;
using testing::waitUntil;
using testing::WebPageDriver;

constexpr std::chrono::seconds kPatience{90};

const char* const kFirstParagraph =
    "document.getElementById('editor').contentWindow.document.querySelector('#page p')?.textContent ?? ''";
// The caret at the end of the first paragraph's text, where typing as an input method commits it.
const char* const kCaretAtTheEnd =
    "(() => { const frame = document.getElementById('editor').contentWindow; frame.focus(); "
    "const text = frame.document.getElementById('page'); text.focus(); "
    "const p = text.querySelector('p'); frame.getSelection().collapse(p.lastChild, p.lastChild.length); "
    "return frame.document.activeElement === text; })()";

QByteArray partOf(const QString& package, const QString& part) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), package, part});
    unzip.waitForFinished(60000);
    return unzip.readAllStandardOutput();
}

QByteArray documentXml(const QString& package) {
    return partOf(package, QStringLiteral("word/document.xml"));
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    static void SetUpTestSuite() { standIn_ = new ProcessStandIn; }
    static void TearDownTestSuite() { delete standIn_; }

    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "needs the keyring fixture";
        ASSERT_EQ(AccountEnvironment::current().originText(), standIn_->server().origin());
        if (!signedIn_) {
            // Signed in once, in the keyring the application restores the session from; each start
            // of the application keeps it there as it renews it.
            testing::forgetStoredAccount(*CredentialVault::over(Keychain::system()),
                                         AccountEnvironment::current());
            // The process's own session, which lives as long as the process, as the application's does.
            AccountSession& session = AccountSession::shared();
            const QString email = QStringLiteral("ada@example.com");
            runSync(session.requestEmailCode(email, standIn_->service().issueVerificationToken()));
            const std::optional<QString> code = standIn_->service().lastCode(email);
            ASSERT_TRUE(code.has_value());
            runSync(session.verifyEmailCode(*code));
            ASSERT_TRUE(session.isSignedIn()) << session.messageText().toStdString();
            waitUntil([] { return AccountAPI::callsInFlight() == 0; }, std::chrono::seconds(30));
            signedIn_ = true;
        }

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

    // Starts the application again for `file`: its page offers the edits typed before the kill
    // as those to `name`, and once they are restored and saved, the library's file of that name
    // holds them and no draft is left.
    void restoreAtTheNextStart(const QString& file, const QString& name) {
        const quint16 port = WebPageDriver::freePort();
        std::unique_ptr<QProcess> process = start({file}, port);
        WebPageDriver page(port);
        ASSERT_TRUE(page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
        ASSERT_TRUE(waitUntil(
            [&] {
                return page.evaluate(QStringLiteral("document.getElementById('draftBanner')?.hidden")) ==
                       json(false);
            },
            kPatience));
        const std::optional<json> offer =
            page.evaluate(QStringLiteral("document.getElementById('draftText').textContent"));
        ASSERT_TRUE(offer && offer->is_string());
        EXPECT_TRUE(QString::fromStdString(offer->get<std::string>())
                        .startsWith(QStringLiteral("Unsaved edits to “%1” from ").arg(name)))
            << offer->dump();
        page.evaluate(QStringLiteral("document.getElementById('draftRestore').click(), true"));
        ASSERT_TRUE(waitUntil(
            [&] {
                return page.evaluate(QString::fromUtf8(kFirstParagraph)) ==
                       json("Dear reader, typed before the kill");
            },
            kPatience));
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().status")), json("Not saved yet"));
        // A large document takes its time to save (more than one call's patience in a sanitizer
        // build): the save is started, and its end waited for.
        page.evaluate(QStringLiteral("BV.save().catch(() => {}), true"));
        EXPECT_TRUE(waitUntil(
            [&] { return page.evaluate(QStringLiteral("BV.state().status")) == json("Saved"); }, kPatience))
            << page.evaluate(QStringLiteral("BV.state().status")).value_or(json()).dump();
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current.name")), json(name.toStdString()));
        EXPECT_TRUE(documentXml(home_.path() + QStringLiteral("/Documents/Brimvale/Word/") + name)
                        .contains("Dear reader, typed before the kill"));
        EXPECT_TRUE(waitUntil([&] { return QDir(drafts()).entryList(QDir::Files).isEmpty(); }));
        process->terminate();
        if (!process->waitForFinished(30000)) {
            process->kill();
            process->waitForFinished(10000);
        }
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
    static inline bool signedIn_ = false;
    // A test may end its own processes first.
    std::vector<QPointer<QProcess>> started_;
    testing::TemporaryHome home_;
    QString letter_;
};

TEST_F(OfficeDraftAfterAKill, EditsTypedBeforeTheKillAreOfferedAtTheNextStartAndSaved) {
    const quint16 firstPort = WebPageDriver::freePort();
    std::unique_ptr<QProcess> first = start({letter_}, firstPort);
    WebPageDriver page(firstPort);
    ASSERT_TRUE(page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
    ASSERT_TRUE(
        waitUntil([&] { return page.evaluate(QString::fromUtf8(kFirstParagraph)) == json("Dear reader,"); },
                  kPatience));
    // The caret at the end of the letter's text, then typing as an input method commits it.
    ASSERT_EQ(page.evaluate(QString::fromUtf8(kCaretAtTheEnd)), json(true));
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

    // The next start, for the same letter: the page offers the edits; saved, the library's file
    // holds them and the draft is gone.
    restoreAtTheNextStart(letter_, QStringLiteral("Letter.docx"));
}

// A library document large enough that its save takes seconds: the letter with 26 MB of picture
// data beside its text, as a photo-heavy report carries. The edit typed into it goes to its draft
// before the save writes the file, so a kill while the file is being written leaves the edit in
// the draft, offered at the next start, and the file as it was.
TEST_F(OfficeDraftAfterAKill, AnEditWhoseLibrarySaveWasUnderWayAtTheKillIsOfferedAtTheNextStart) {
    const QString library = home_.path() + QStringLiteral("/Documents/Brimvale/Word");
    ASSERT_TRUE(QDir().mkpath(library));
    const QString big = library + QStringLiteral("/Big.docx");
    ASSERT_TRUE(QFile::copy(letter_, big));
    QByteArray picture(26 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(82).fillRange(reinterpret_cast<quint32*>(picture.data()), picture.size() / 4);
    {
        QTemporaryDir parts;
        ASSERT_TRUE(QDir().mkpath(parts.path() + QStringLiteral("/word/media")));
        QFile media(parts.path() + QStringLiteral("/word/media/image1.png"));
        ASSERT_TRUE(media.open(QIODevice::WriteOnly));
        media.write(picture);
        media.close();
        QProcess zip;
        zip.setWorkingDirectory(parts.path());
        zip.start(QStringLiteral("zip"),
                  {QStringLiteral("-q"), big, QStringLiteral("word/media/image1.png")});
        ASSERT_TRUE(zip.waitForFinished(60000));
        ASSERT_EQ(zip.exitCode(), 0);
    }
    const QByteArray before = contentOf(big);
    ASSERT_GT(before.size(), 26 * 1024 * 1024);

    const quint16 firstPort = WebPageDriver::freePort();
    std::unique_ptr<QProcess> first = start({big}, firstPort);
    WebPageDriver page(firstPort);
    ASSERT_TRUE(page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
    ASSERT_TRUE(
        waitUntil([&] { return page.evaluate(QString::fromUtf8(kFirstParagraph)) == json("Dear reader,"); },
                  kPatience));
    ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().current?.inLibrary")), json(true));
    ASSERT_EQ(page.evaluate(QString::fromUtf8(kCaretAtTheEnd)), json(true));
    ASSERT_TRUE(page.insertText(QStringLiteral(" typed before the kill")));
    QElapsedTimer sinceTyping;
    sinceTyping.start();
    EXPECT_EQ(page.evaluate(QString::fromUtf8(kFirstParagraph)), json("Dear reader, typed before the kill"));

    // Once typing pauses the save starts; the kill comes as soon as the edit is safe in a draft,
    // while the file is still being written.
    ASSERT_TRUE(waitUntil(
        [&] { return !QDir(drafts()).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty(); },
        std::chrono::seconds(60)))
        << "no draft was kept while the library file was being saved";
    first->kill();
    ASSERT_TRUE(first->waitForFinished(30000));
    std::cout << "the draft was on disk " << sinceTyping.elapsed() << " ms after typing" << std::endl;
    ASSERT_EQ(contentOf(big), before)
        << "the save landed before the kill: the document is too small for this test";
    const QList<QByteArray> kept = draftDocuments(drafts());
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept.front().contains("Dear reader, typed before the kill"));

    // The next start, for the same document: the page offers the edits, and saving them writes
    // them into the library's file with its picture untouched.
    restoreAtTheNextStart(big, QStringLiteral("Big.docx"));
    EXPECT_EQ(partOf(big, QStringLiteral("word/media/image1.png")), picture);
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
