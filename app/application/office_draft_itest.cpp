// Office edits survive a kill of the real application: `brimvale` opens a LibreOffice document
// handed to it from outside (or one of its library, large enough that writing it takes seconds),
// text is typed into its Word page (driven over the web engine's DevTools protocol, the one way
// into another process's page), and the process is killed with SIGKILL, at chosen moments after
// the last key. The next start offers the edits back, or nothing when the file already holds
// them; restored and saved, they are in the file, as `unzip -p` reads it.
#include "account/api/account_api.h"
#include "account/api/account_environment.h"
#include "account/session/account_session.h"
#include "account/session/stored_account_reset.h"
#include "app/instance/single_instance.h"
#include "app/testsupport/process_session_sign_in.h"
#include "canvas/canvas_office_test_support.h"
#include "canvas/office_kept_edits.h"
#include "foundation/localization/app_language_model.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "foundation/secure_storage/credential_vault.h"
#include "platform/keychain/keychain.h"
#include "testing/devtools/web_page_driver.h"
#include "testing/standin/process_stand_in.h"
#include "testing/standin/standin_service.h"
#include "testing/support/outside_driver.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <string_view>
#include <thread>

namespace brimvale {
namespace {

using nlohmann::json;
using office_test::draftDocuments;
using testing::ProcessStandIn;
using testing::waitUntil;
using testing::WebPageDriver;

constexpr std::chrono::seconds kPatience{90};
// A key's draft of the large document: the key and the draft's header, far from its text part
// (about 900 kB, 1.2 MB in base64), which goes into a base file once, and from its 26 MB of
// pictures.
constexpr qint64 kDraftOfAKey = qint64{64} * 1024;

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

// A picture of noise, `side` pixels square, as PNG (no compression makes it smaller).
QByteArray noisePicture(int side, quint32 seed) {
    QImage photo(side, side, QImage::Format_RGB888);
    QRandomGenerator noise(seed);
    for (int y = 0; y < photo.height(); ++y) {
        uchar* line = photo.scanLine(y);
        for (int x = 0; x < photo.bytesPerLine(); ++x) {
            line[x] = static_cast<uchar>(noise.bounded(256));
        }
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    photo.save(&png, "PNG", 100);
    return png.data();
}

// A library document as users bring them, large enough that making and writing its package takes
// seconds: "Dear reader," then 3,000 paragraphs of text (a text part of about 900 kB) with two
// photographs of noise among them (26 MB in all), as LibreOffice writes it from a flat text.
QString makeLargeLetter(const QString& folder) {
    const QString flat = folder + QStringLiteral("/Big.fodt");
    QFile source(flat);
    source.open(QIODevice::WriteOnly);
    source.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text><text:p>Dear reader,</text:p>)");
    const QStringList words = QStringLiteral("the quick brown fox jumps over a lazy dog while seven bright lanterns glow "
                                             "along harbour walls and quiet rivers")
                                  .split(u' ');
    QRandomGenerator choice(7);
    for (int paragraph = 0; paragraph < 3000; ++paragraph) {
        if (paragraph == 1000 || paragraph == 2000) {
            source.write(R"(<text:p><draw:frame svg:width="10cm" svg:height="10cm"><draw:image><office:binary-data>)");
            source.write(noisePicture(2100, static_cast<quint32>(paragraph)).toBase64());
            source.write("</office:binary-data></draw:image></draw:frame></text:p>");
        }
        QStringList sentence;
        for (int word = 0; word < 25; ++word) {
            sentence.append(words.at(static_cast<qsizetype>(choice.bounded(static_cast<quint32>(words.size())))));
        }
        source.write(QStringLiteral("<text:p>Paragraph %1: %2.</text:p>").arg(paragraph).arg(sentence.join(u' ')).toUtf8());
    }
    source.write("</office:text></office:body></office:document>\n");
    source.close();
    office_test::Soffice soffice;
    return soffice.convert(flat, QStringLiteral("docx:MS Word 2007 XML"), folder);
}

// The write lock another program coordinating its writes takes on a file (an open file
// description lock over the whole file): while it is held, a save of that file waits in its
// write, as on a slow disk.
class HeldWrite {
public:
    explicit HeldWrite(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC)) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        EXPECT_EQ(::fcntl(fd_, F_OFD_SETLK, &lock), 0) << path.toStdString();
    }
    ~HeldWrite() { ::close(fd_); }
    HeldWrite(const HeldWrite&) = delete;
    HeldWrite& operator=(const HeldWrite&) = delete;

private:
    int fd_;
};

// The inode a path names now: a save puts its file in place by a rename, a new inode.
ino_t inodeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

class OfficeDraftAfterAKill : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = new ProcessStandIn; }
    static void TearDownTestSuite() {
        delete standIn_;
        delete made_;
        made_ = nullptr;
    }

    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "needs the keyring fixture";
        ASSERT_EQ(AccountEnvironment::current().originText(), standIn_->server().origin());
        if (!signedIn_) {
            ASSERT_TRUE(testing::signInTheProcessSession(*standIn_));
            signedIn_ = true;
        }

        // A letter LibreOffice writes, handed to the application as a file manager hands it.
        letter_ = letterSaying(QStringLiteral("outside"), QStringLiteral("Letter"), "Dear reader,");
        ASSERT_TRUE(QFile::exists(letter_));
    }

    // A letter of one paragraph saying `text`, as LibreOffice writes it: `<folder>/<stem>.docx` in
    // the test's home.
    QString letterSaying(const QString& folder, const QString& stem, const char* text) const {
        const QString where = home_.path() + QLatin1Char('/') + folder;
        QDir().mkpath(where);
        const QString flat = where + QLatin1Char('/') + stem + QStringLiteral(".fodt");
        QFile source(flat);
        EXPECT_TRUE(source.open(QIODevice::WriteOnly));
        source.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text><text:p>)");
        source.write(text);
        source.write("</text:p></office:text></office:body></office:document>\n");
        source.close();
        const QString made = soffice_.convert(flat, QStringLiteral("docx:MS Word 2007 XML"), where);
        QFile::remove(flat);
        return made;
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
        // The runs' private temporary folders go here, where the test can count them.
        QDir().mkpath(home_.path() + QStringLiteral("/tmp"));
        environment.insert(QStringLiteral("TMPDIR"), home_.path() + QStringLiteral("/tmp"));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(keepErrors ? QProcess::MergedChannels
                                                  : QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(BRIMVALE_EXECUTABLE), files);
        started_.push_back(process.get());
        return process;
    }

    // A first run of the application, with its web pages reachable on `port`, handed `file` by a
    // second `brimvale FILE`, which leaves.
    std::unique_ptr<QProcess> handedOver(const QString& file, quint16 port) {
        std::unique_ptr<QProcess> first = start({}, port);
        EXPECT_TRUE(waitUntil(
            [] {
                QLocalSocket probe;
                probe.connectToServer(SingleInstance::socketName());
                return probe.waitForConnected(200);
            },
            kPatience));
        std::unique_ptr<QProcess> second = start({file}, WebPageDriver::freePort());
        EXPECT_TRUE(second->waitForFinished(60000));
        EXPECT_EQ(second->exitCode(), 0) << "the second start hands the file over and leaves";
        return first;
    }

    // Whether the Word page came on `page`'s port and shows the letter as it was made.
    static bool showsTheLetter(WebPageDriver& page) {
        return page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience) &&
               waitUntil(
                   [&] { return page.evaluate(QString::fromUtf8(kFirstParagraph)) == json("Dear reader,"); },
                   kPatience);
    }

    // Whether the Word page on `page`'s port shows the letter, its first paragraph saying `text`.
    static bool showsTheLetterWith(WebPageDriver& page, const char* text) {
        return page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience) &&
               waitUntil([&] { return page.evaluate(QString::fromUtf8(kFirstParagraph)) == json(text); },
                         kPatience);
    }

    // What the next start shows of the edits kept before a kill, and where they go.
    struct NextStart {
        QString file;   // handed to the start
        QString name;   // the library file they are saved into
        QString offer;  // how the offer begins
        QString paragraph = QStringLiteral("Dear reader, typed before the kill");
        QString restored = QStringLiteral("Not saved yet");
        QString saved = QStringLiteral("Saved");
        // Typed through the X server at once after Restore is clicked, while the draft is still
        // on its way: it starts the restored text.
        QString typedAtOnce;
    };

    // Starts the application again for `next.file`: its page offers the edits typed before the
    // kill; once they are restored and saved, the library's file of that name holds them and no
    // draft is left, nor anything the killed run left behind.
    void restoreAtTheNextStart(const NextStart& next) {
        const quint16 port = WebPageDriver::freePort();
        std::unique_ptr<QProcess> process = start({next.file}, port);
        WebPageDriver page(port);
        ASSERT_TRUE(page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
        ASSERT_TRUE(waitUntil(
            [&] {
                return page.evaluate(QStringLiteral("document.getElementById('draftBanner')?.hidden")) ==
                       json(false);
            },
            kPatience));
        expectNothingLeftOfKilledRuns();
        const std::optional<json> offer =
            page.evaluate(QStringLiteral("document.getElementById('draftText').textContent"));
        ASSERT_TRUE(offer && offer->is_string());
        EXPECT_TRUE(QString::fromStdString(offer->get<std::string>()).startsWith(next.offer))
            << offer->dump();
        if (next.typedAtOnce.isEmpty()) {
            page.evaluate(QStringLiteral("document.getElementById('draftRestore').click(), true"));
        } else {
            // Pressed as the pointer presses it, then the keys from the X server.
            const std::optional<json> at = page.evaluate(QStringLiteral(
                "(() => { const r = document.getElementById('draftRestore').getBoundingClientRect(); "
                "return [r.left + r.width / 2, r.top + r.height / 2]; })()"));
            ASSERT_TRUE(at && at->is_array());
            ASSERT_TRUE(page.click((*at)[0].get<double>(), (*at)[1].get<double>()));
            ASSERT_TRUE(testing::OutsideDriver(QProcessEnvironment::systemEnvironment()).type(next.typedAtOnce));
        }
        const std::string paragraph = (next.typedAtOnce + next.paragraph).toStdString();
        ASSERT_TRUE(waitUntil([&] { return page.evaluate(QString::fromUtf8(kFirstParagraph)) == json(paragraph); },
                              kPatience))
            << page.evaluate(QString::fromUtf8(kFirstParagraph)).value_or(json()).dump();
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().status")), json(next.restored.toStdString()));
        // A large document takes its time to save (more than one call's patience in a sanitizer
        // build): the save is started, and its end waited for.
        page.evaluate(QStringLiteral("BV.save().catch(() => {}), true"));
        EXPECT_TRUE(waitUntil(
            [&] {
                return page.evaluate(QStringLiteral("BV.state().status")) == json(next.saved.toStdString());
            },
            kPatience))
            << page.evaluate(QStringLiteral("BV.state().status")).value_or(json()).dump();
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current.name")), json(next.name.toStdString()));
        EXPECT_TRUE(documentXml(home_.path() + QStringLiteral("/Documents/Brimvale/Word/") + next.name)
                        .contains(QByteArray::fromStdString(paragraph)));
        EXPECT_TRUE(waitUntil([&] { return draftFiles().isEmpty(); }));
        quit(*process);
    }

    // Starts the application again for `file`, which already holds the edit: no draft is offered,
    // none is left, and the page shows the file with the edit.
    void offersNothingAtTheNextStart(const QString& file) {
        const quint16 port = WebPageDriver::freePort();
        std::unique_ptr<QProcess> process = start({file}, port);
        WebPageDriver page(port);
        ASSERT_TRUE(page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
        ASSERT_TRUE(waitUntil(
            [&] {
                return page.evaluate(QStringLiteral("BV.ready === true")) == json(true) &&
                       page.evaluate(QString::fromUtf8(kFirstParagraph)) ==
                           json("Dear reader, typed before the kill");
            },
            kPatience));
        EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")), json(true));
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().offered.length")), json(0));
        EXPECT_TRUE(draftFiles().isEmpty());
        expectNothingLeftOfKilledRuns();
        quit(*process);
    }

    // The next start of a file from outside the library: offered naming its folder, and said to go
    // into the library as `name` once restored and once saved.
    static NextStart outsideLetter(const QString& name, const QString& file) {
        const QString folder = QFileInfo(file).canonicalPath();
        NextStart next{file, name,
                       QStringLiteral("Unsaved edits to “%1” (opened from %2) from ").arg(name, folder)};
        next.restored =
            QStringLiteral(
                "Not saved yet. Saving puts these edits into the library as “%1”; the file in %2 stays as "
                "it was.")
                .arg(name, folder);
        next.saved = QStringLiteral("Saved into the library as “%1”; the file in %2 stays as it was.")
                         .arg(name, folder);
        return next;
    }

    // When a draft holding `text` landed, counted by `since`; none when it had not by `until`. A
    // draft file is read only when it is new or was written again (a save's draft of a whole
    // package takes longer to read than a key's draft to land), and the moment counted is the one
    // its change was first seen.
    std::optional<qint64> draftLanded(const QElapsedTimer& since, const QByteArray& text,
                                      std::chrono::milliseconds until) const {
        std::map<QString, std::pair<ino_t, qint64>> seen;
        while (since.elapsed() < until.count()) {
            const qint64 looked = since.elapsed();
            for (const QString& name : draftFiles()) {
                const QString path = QDir(drafts()).filePath(name);
                struct stat status {};
                if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
                    continue;
                }
                const std::pair<ino_t, qint64> stamp{status.st_ino, qint64{status.st_mtim.tv_sec} * 1000000000 +
                                                                        status.st_mtim.tv_nsec};
                if (seen[name] == stamp) {
                    continue;
                }
                seen[name] = stamp;
                if (const std::optional<QByteArray> document = office_test::draftDocument(path);
                    document && document->contains(text)) {
                    return looked;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

    // The drafts on disk (not the record of files from outside beside them).
    QStringList draftFiles() const {
        return QDir(drafts()).entryList({QStringLiteral("*.json")}, QDir::Files);
    }

    // The private temporary folders of the runs that ended without removing theirs.
    QStringList privateFolders() const {
        return QDir(home_.path() + QStringLiteral("/tmp"))
            .entryList({QStringLiteral("brimvale-??????")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // A run that follows a kill clears what the killed one left: its private temporary folder
    // (only the running one's is there) and the staging folders of saves it stopped, in the
    // library and among the drafts.
    void expectNothingLeftOfKilledRuns() const {
        EXPECT_EQ(privateFolders().size(), 1) << privateFolders().join(u' ').toStdString();
        const QString library = home_.path() + QStringLiteral("/Documents/Brimvale/Word");
        for (const QString& folder : {library, drafts()}) {
            EXPECT_TRUE(QDir(folder)
                            .entryList({QStringLiteral(".brimvale-save-*")},
                                       QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                            .isEmpty())
                << folder.toStdString();
        }
    }

    // Ends the application as the user's session would, and by a kill if it does not go.
    static void quit(QProcess& process) {
        process.terminate();
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(10000);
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

    // The large letter put into the library afresh, opened in a first run of the application,
    // and " typed before the kill" typed at the end of its first paragraph; `sinceTyping` counts
    // from the last key.
    std::unique_ptr<QProcess> typeIntoLargeLetter(QElapsedTimer& sinceTyping) {
        if (!made_) {
            made_ = new QTemporaryDir;
            large_ = makeLargeLetter(made_->path());
        }
        const QString library = home_.path() + QStringLiteral("/Documents/Brimvale/Word");
        QDir().mkpath(library);
        big_ = library + QStringLiteral("/Big.docx");
        QFile::remove(big_);
        EXPECT_TRUE(QFile::copy(large_, big_));
        before_ = contentOf(big_);
        EXPECT_GT(before_.size(), 26000000) << "LibreOffice made no large document";
        const quint16 port = WebPageDriver::freePort();
        std::unique_ptr<QProcess> process = start({big_}, port);
        page_ = std::make_unique<WebPageDriver>(port);
        EXPECT_TRUE(page_->attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
        EXPECT_TRUE(waitUntil(
            [&] { return page_->evaluate(QString::fromUtf8(kFirstParagraph)) == json("Dear reader,"); },
            kPatience));
        EXPECT_EQ(page_->evaluate(QStringLiteral("BV.state().current?.inLibrary")), json(true));
        EXPECT_EQ(page_->evaluate(QString::fromUtf8(kCaretAtTheEnd)), json(true));
        EXPECT_TRUE(desktop_.type(QStringLiteral(" typed before the kill")));
        sinceTyping.start();
        return process;
    }

    static inline QTemporaryDir* made_ = nullptr;
    static inline QString large_;
    std::unique_ptr<WebPageDriver> page_;
    // The keys a person types, through the X server.
    const testing::OutsideDriver desktop_{QProcessEnvironment::systemEnvironment()};
    QString big_;
    QByteArray before_;
    static inline ProcessStandIn* standIn_ = nullptr;
    static inline bool signedIn_ = false;
    // A test may end its own processes first.
    std::vector<QPointer<QProcess>> started_;
    testing::TemporaryHome home_;
    // Its profile is made at the first letter; the letters after it take less time.
    mutable office_test::Soffice soffice_;
    QString letter_;
};

// Edits typed before a kill are offered at the next start; Restore clicked and words typed at once
// through the X server start the restored text, and saved, the library's file holds both.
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
    // A letter from outside says, once edited, where a save puts it.
    const std::string notSaved = outsideLetter(QStringLiteral("Letter.docx"), letter_).restored.toStdString();
    EXPECT_TRUE(waitUntil([&] { return page.evaluate(QStringLiteral("BV.state().status")) == json(notSaved); }))
        << page.evaluate(QStringLiteral("BV.state().status")).value_or(json()).dump();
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

    // The next start, for the same letter: the page offers the edits, saying where the letter is;
    // saved, the library's file holds them and the draft is gone, the letter as it was.
    EXPECT_GE(privateFolders().size(), 1) << "the killed run left its private folder";
    NextStart next = outsideLetter(QStringLiteral("Letter.docx"), letter_);
    next.typedAtOnce = QStringLiteral("Hello. ");
    restoreAtTheNextStart(next);
    EXPECT_FALSE(documentXml(letter_).contains("typed before the kill"));
}

// An edit to a 27 MB library document survives a kill at each moment after the last key: its
// draft holds only the parts the edit changed, so it is on disk within a moment of the pause,
// long before the package is made and written. Killed before the file holds the edit, the next
// start offers it (rebuilt from the library file and the draft's parts, the picture untouched);
// killed once the file holds it, the next start offers nothing.
TEST_F(OfficeDraftAfterAKill, AnEditToALargeLibraryDocumentSurvivesAKillAtEachMomentAfterTheLastKey) {
    using namespace std::chrono_literals;
    for (const std::chrono::milliseconds moment : {1000ms, 3000ms, 5000ms}) {
        SCOPED_TRACE(moment.count());
        QElapsedTimer sinceTyping;
        std::unique_ptr<QProcess> first = typeIntoLargeLetter(sinceTyping);
        ASSERT_FALSE(HasFailure());
        // The draft lands within half a second here; two loaded cores have kept it back past the
        // first moment, when nothing could keep the edit yet. The kill comes at its moment, or once
        // the draft is on disk when that takes longer (the bench measures how soon it lands).
        const std::optional<qint64> landed =
            draftLanded(sinceTyping, "Dear reader, typed before the kill", kPatience);
        std::cout << "the draft of the library document landed "
                  << (landed ? std::to_string(*landed) + " ms" : std::string("not")) << " after the last key"
                  << std::endl;
        ASSERT_TRUE(landed.has_value()) << "the edit never reached a draft";
        if (sinceTyping.elapsed() < moment.count()) {
            std::this_thread::sleep_for(moment - std::chrono::milliseconds(sinceTyping.elapsed()));
        }
        first->kill();
        const qint64 killedAt = sinceTyping.elapsed();
        ASSERT_TRUE(first->waitForFinished(30000));
        const bool fileHeldIt = contentOf(big_) != before_;
        const QList<QByteArray> kept = draftDocuments(drafts());
        std::cout << "killed " << killedAt << " ms after the last key: the file "
                  << (fileHeldIt ? "held" : "did not hold") << " the edit, " << kept.size() << " draft(s)"
                  << std::endl;
        if (fileHeldIt) {
            EXPECT_TRUE(documentXml(big_).contains("Dear reader, typed before the kill"));
            offersNothingAtTheNextStart(big_);
        } else {
            ASSERT_EQ(kept.size(), 1) << "the edit was lost";
            EXPECT_TRUE(kept.front().contains("Dear reader, typed before the kill"));
            for (const QString& name : QDir(drafts()).entryList({QStringLiteral("*.json")}, QDir::Files)) {
                EXPECT_LT(QFileInfo(QDir(drafts()).filePath(name)).size(), kDraftOfAKey)
                    << "the draft holds more than the key";
            }
            restoreAtTheNextStart(
                {big_, QStringLiteral("Big.docx"), QStringLiteral("Unsaved edits to “Big.docx” from ")});
        }
        EXPECT_EQ(partOf(big_, QStringLiteral("word/media/image1.png")),
                  partOf(large_, QStringLiteral("word/media/image1.png")));
    }
}

// On the user's path through the X server: a word typed into the 26 MB document, Ctrl+S, and a
// second word typed 0.4 s later, while the save writes the first. The second word lands in a draft
// as soon as a word typed with no save running does (a moment after typing pauses), neither
// behind the making of the save's package nor behind the package on its way to the application,
// nor behind the document's size: its draft names only the bytes the word changed. Killed at set
// moments after the X server had its last key (0.6, 1 and 2 s) while the save still runs at its
// own pace (it takes seconds), or the moment the save's file has landed (the save held until then
// by another writer's lock on the file, as a slow disk holds it), the next start restores both
// words: what the page had not drafted yet (on a loaded machine it gets keys seconds late), the
// application kept as it handed the keys on, and the restore types it again. How soon the page
// held the key and its draft landed is printed, not waited for (the bench holds the target).
TEST_F(OfficeDraftAfterAKill, AKeyTypedWhileASaveRunsSurvivesAKill) {
    using namespace std::chrono_literals;
    const QByteArray first = "Dear reader, typed before the kill";
    const QByteArray both = "Dear reader, typed before the kill and during the save";
    enum class Save { atItsOwnPace, heldThenLanded };
    const struct {
        Save save;
        std::chrono::milliseconds killAfter;  // at its own pace
    } rounds[] = {{Save::atItsOwnPace, 600ms},
                  {Save::atItsOwnPace, 1000ms},
                  {Save::atItsOwnPace, 2000ms},
                  {Save::heldThenLanded, 0ms}};
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' build runs the application several times slower: its moments stretch with it.
    constexpr int kSlower = 3;
#else
    constexpr int kSlower = 1;
#endif
    for (const auto& [save, asTyped] : rounds) {
        const std::chrono::milliseconds killAfter = asTyped * kSlower;
        const std::string what = save == Save::atItsOwnPace
                                     ? "the save at its own pace, killed " +
                                           std::to_string(killAfter.count()) + " ms after the key"
                                     : std::string("the save held, then landed");
        SCOPED_TRACE(what);
        QElapsedTimer sinceTyping;
        std::unique_ptr<QProcess> process = typeIntoLargeLetter(sinceTyping);
        ASSERT_FALSE(HasFailure());
        std::optional<HeldWrite> held;
        if (save == Save::heldThenLanded) {
            held.emplace(big_);
        }
        const ino_t before = inodeOf(big_);
        // Saved at once, as the user presses it; the next word comes 0.4 s later, while it runs.
        QElapsedTimer sinceSave;
        ASSERT_TRUE(desktop_.keys({QStringLiteral("ctrl+s")}));
        sinceSave.start();
        ASSERT_TRUE(
            waitUntil([&] { return page_->evaluate(QStringLiteral("BV.state().status")) == json("Saving…"); },
                      kPatience));
        if (sinceSave.elapsed() < 400) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400 - sinceSave.elapsed()));
        }
        QElapsedTimer sinceTyped;
        ASSERT_TRUE(desktop_.type(QStringLiteral(" and during the save")));
        sinceTyped.start();
        // The kill's moment counts from the X server's last key, as a person's crash comes: a
        // thread of its own kills then, whatever the page or the test is doing.
        std::optional<qint64> landed;
        std::optional<qint64> pageHeld;
        const auto pageHolds = [&] {
            if (!pageHeld && page_->evaluate(QString::fromUtf8(kFirstParagraph)) == json(both.toStdString())) {
                pageHeld = sinceTyped.elapsed();
            }
            return pageHeld.has_value();
        };
        qint64 killedAt = 0;
        if (save == Save::heldThenLanded) {
            ASSERT_TRUE(waitUntil(pageHolds, kPatience))
                << page_->evaluate(QString::fromUtf8(kFirstParagraph)).value_or(json()).dump();
            landed = draftLanded(sinceTyped, both, kPatience);
            held.reset();
            ASSERT_TRUE(waitUntil([&] { return inodeOf(big_) != before; }, kPatience));
            process->kill();
            killedAt = sinceTyped.elapsed();
        } else {
            std::atomic<bool> killed{false};
            std::thread killer([&, pid = process->processId()] {
                std::this_thread::sleep_for(killAfter - std::chrono::milliseconds(sinceTyped.elapsed()));
                ::kill(static_cast<pid_t>(pid), SIGKILL);
                killedAt = sinceTyped.elapsed();
                killed = true;
            });
            // Watched until the kill, which comes at its moment whether or not they came.
            while (!killed) {
                pageHolds();
                if (!landed) {
                    landed = draftLanded(sinceTyped, both, std::chrono::milliseconds(sinceTyped.elapsed() + 20));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            killer.join();
        }
        // The looks at the page let the events run: the process may be known to have ended already.
        ASSERT_TRUE(process->state() == QProcess::NotRunning || process->waitForFinished(30000));
        std::cout << what << ": the page held the last key "
                  << (pageHeld ? std::to_string(*pageHeld) + " ms after the X server had it"
                               : std::string("not before the kill"))
                  << std::endl;
        held.reset();
        const bool fileHeldFirst = documentXml(big_).contains(first);
        bool keptBoth = false;
        for (const QByteArray& document : draftDocuments(drafts())) {
            keptBoth = keptBoth || document.contains(both);
        }
        std::cout << what << ": the draft of the key typed during the save landed "
                  << (landed ? std::to_string(*landed) + " ms after the X server had it" : std::string("not before the kill"))
                  << "; killed " << killedAt << " ms after the X server had it; the file "
                  << (fileHeldFirst ? "held the first key" : "held neither key") << "; a draft "
                  << (keptBoth ? "held" : "did not hold") << " the key" << std::endl;
        EXPECT_FALSE(documentXml(big_).contains("during the save"));
        EXPECT_GE(privateFolders().size(), 1) << "the killed run left its private folder";
        // Each draft written holds the keys, not the document's text part.
        for (const QString& name : draftFiles()) {
            EXPECT_LT(QFileInfo(QDir(drafts()).filePath(name)).size(), kDraftOfAKey)
                << "the draft holds more than the keys";
        }
        // Whatever the save and the page were doing, the next start gives the key back: from the
        // draft, or typed again from the keys the application kept beyond it.
        NextStart next{big_, QStringLiteral("Big.docx"), QStringLiteral("Unsaved edits to “Big.docx” from ")};
        next.paragraph = QString::fromUtf8(both);
        restoreAtTheNextStart(next);
        EXPECT_EQ(partOf(big_, QStringLiteral("word/media/image1.png")),
                  partOf(large_, QStringLiteral("word/media/image1.png")));
    }
}

// Keys the page had no turn for: its process busy (as a loaded machine keeps it, seconds behind
// the keyboard), a word, Backspace, Left and more text typed through the X server reach no draft
// before a kill 0.6 s after the last one. The application kept them as it handed them to the
// page, beyond the draft of the word typed before: the next start's Restore types them again
// where the caret stood, and a save puts them into the file.
TEST_F(OfficeDraftAfterAKill, KeysThePageHadNoTurnForSurviveAKill) {
    using namespace std::chrono_literals;
    const QString library = home_.path() + QStringLiteral("/Documents/Brimvale/Word");
    QDir().mkpath(library);
    const QString letter = library + QStringLiteral("/Letter.docx");
    ASSERT_TRUE(QFile::copy(letter_, letter));
    const quint16 port = WebPageDriver::freePort();
    std::unique_ptr<QProcess> first = start({letter}, port);
    WebPageDriver page(port);
    ASSERT_TRUE(showsTheLetter(page));
    // No save of the library file at a pause: the edits stay in drafts.
    ASSERT_EQ(page.evaluate(QStringLiteral("BV.pauses.typing = 600000")), json(600000));
    ASSERT_EQ(page.evaluate(QString::fromUtf8(kCaretAtTheEnd)), json(true));
    ASSERT_TRUE(desktop_.type(QStringLiteral(" first")));
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    ASSERT_TRUE(draftLanded(sinceFirst, "Dear reader, first", kPatience).has_value());
    // The page's process gets no turn until the kill.
    ASSERT_TRUE(page.evaluate(QStringLiteral(
        "setTimeout(() => { const until = performance.now() + 20000; while (performance.now() < until) {} }, 0), true")));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(desktop_.type(QStringLiteral(" and afterr")));
    ASSERT_TRUE(desktop_.keys({QStringLiteral("BackSpace"), QStringLiteral("Left"), QStringLiteral("Left"),
                               QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Left")}));
    ASSERT_TRUE(desktop_.type(QStringLiteral("then ")));
    QElapsedTimer sinceTyping;
    sinceTyping.start();
    std::this_thread::sleep_for(600ms);
    first->kill();
    ASSERT_TRUE(first->waitForFinished(30000));
    const QList<QByteArray> kept = draftDocuments(drafts());
    ASSERT_EQ(kept.size(), 1);
    EXPECT_FALSE(kept.front().contains("first and")) << "the page drafted keys it should have had no turn for";
    NextStart next{letter, QStringLiteral("Letter.docx"), QStringLiteral("Unsaved edits to “Letter.docx” from ")};
    next.paragraph = QStringLiteral("Dear reader, first and then after");
    restoreAtTheNextStart(next);
    EXPECT_TRUE(QDir(drafts()).entryList({QStringLiteral("*.draft-keys")}, QDir::Files).isEmpty())
        << "the keys' journal goes with its draft";
}

// Keys typed after a save, the page's process busy (as a loaded machine keeps it), reach no draft
// of the page's before a kill 0.6 s after the last one: the save's file holds the keys before them
// and its draft went. The application kept them all the same, in a draft of no edits over the
// saved file with their journal beside it: the next start offers them and types them again, after
// the automatic save as after Ctrl+S.
TEST_F(OfficeDraftAfterAKill, KeysTypedAfterASaveSurviveAKill) {
    using namespace std::chrono_literals;
    enum class Save { automatic, ctrlS };
    for (const Save save : {Save::automatic, Save::ctrlS}) {
        SCOPED_TRACE(save == Save::automatic ? "the automatic save" : "Ctrl+S");
        const QString library = home_.path() + QStringLiteral("/Documents/Brimvale/Word");
        QDir().mkpath(library);
        const QString letter = library + QStringLiteral("/Letter.docx");
        QFile::remove(letter);
        ASSERT_TRUE(QFile::copy(letter_, letter));
        const quint16 port = WebPageDriver::freePort();
        std::unique_ptr<QProcess> first = start({letter}, port);
        WebPageDriver page(port);
        ASSERT_TRUE(showsTheLetter(page));
        if (save == Save::ctrlS) {
            ASSERT_EQ(page.evaluate(QStringLiteral("BV.pauses.typing = 600000")), json(600000));
        }
        ASSERT_EQ(page.evaluate(QString::fromUtf8(kCaretAtTheEnd)), json(true));
        ASSERT_TRUE(desktop_.type(QStringLiteral(" a1")));
        if (save == Save::ctrlS) {
            ASSERT_TRUE(waitUntil(
                [&] { return page.evaluate(QStringLiteral("BV.state().status")) == json("Not saved yet"); }, kPatience));
            ASSERT_TRUE(desktop_.keys({QStringLiteral("ctrl+s")}));
        }
        // The file holds the word and its draft went.
        ASSERT_TRUE(waitUntil(
            [&] {
                return documentXml(letter).contains("Dear reader, a1") && draftFiles().isEmpty() &&
                       page.evaluate(QStringLiteral("BV.state().status")) == json("Saved");
            },
            kPatience))
            << page.evaluate(QStringLiteral("BV.state().status")).value_or(json()).dump();
        // The page's process gets no turn until the kill.
        ASSERT_TRUE(page.evaluate(QStringLiteral(
            "setTimeout(() => { const until = performance.now() + 20000; while (performance.now() < until) {} }, 0), true")));
        std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(desktop_.type(QStringLiteral(" b1")));
        std::this_thread::sleep_for(600ms);
        first->kill();
        ASSERT_TRUE(first->waitForFinished(30000));
        EXPECT_FALSE(documentXml(letter).contains("b1"));
        NextStart next{letter, QStringLiteral("Letter.docx"), QStringLiteral("Unsaved edits to “Letter.docx” from ")};
        next.paragraph = QStringLiteral("Dear reader, a1 b1");
        restoreAtTheNextStart(next);
        EXPECT_TRUE(QDir(drafts()).entryList({QStringLiteral("*.draft-keys")}, QDir::Files).isEmpty())
            << "the keys' journal goes with its draft";
    }
}

// Edits in Word and in Excel kept by kills: the next start says at once, before either page is
// opened, which documents have kept edits and in which tool, in the app's language, and once.
TEST_F(OfficeDraftAfterAKill, TheNextStartSaysWhichDocumentsHaveKeptEdits) {
    const QString library = home_.path() + QStringLiteral("/Documents/Brimvale/Word");
    QDir().mkpath(library);
    const QString letter = library + QStringLiteral("/Letter.docx");
    ASSERT_TRUE(QFile::copy(letter_, letter));
    {
        const quint16 port = WebPageDriver::freePort();
        std::unique_ptr<QProcess> word = start({letter}, port);
        WebPageDriver page(port);
        ASSERT_TRUE(showsTheLetter(page));
        ASSERT_EQ(page.evaluate(QString::fromUtf8(kCaretAtTheEnd)), json(true));
        ASSERT_TRUE(desktop_.type(QStringLiteral(" typed before the kill")));
        QElapsedTimer sinceTyping;
        sinceTyping.start();
        ASSERT_TRUE(draftLanded(sinceTyping, "Dear reader, typed before the kill", kPatience).has_value());
        word->kill();
        ASSERT_TRUE(word->waitForFinished(30000));
    }
    const QString table = home_.path() + QStringLiteral("/outside/Prices.csv");
    office_test::writeText(table, "Name,Price\r\nPear,3\r\n");
    const QDir excelDrafts(home_.path() + QStringLiteral("/Documents/Brimvale/Excel/.brimvale-drafts"));
    {
        const quint16 port = WebPageDriver::freePort();
        std::unique_ptr<QProcess> excel = start({table}, port);
        WebPageDriver page(port);
        ASSERT_TRUE(page.attach(QStringLiteral("brimvale-canvas://app/office.html?lang=en&platform=linux&kind=excel"),
                                kPatience));
        ASSERT_TRUE(waitUntil(
            [&] {
                return page.evaluate(QStringLiteral(
                           "document.getElementById('editor').contentDocument?.activeElement?.dataset?.ref === 'A1'")) ==
                       json(true);
            },
            kPatience));
        ASSERT_TRUE(desktop_.type(QStringLiteral("Plum")));
        ASSERT_TRUE(waitUntil([&] { return !excelDrafts.entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty(); },
                              kPatience));
        excel->kill();
        ASSERT_TRUE(excel->waitForFinished(30000));
    }
    // The next start says so at its window's top before any page is opened, once.
    {
        std::unique_ptr<QProcess> next = start({}, WebPageDriver::freePort(), true);
        QByteArray said;
        const QByteArray line = "said at the start: edits kept of 2 documents";
        ASSERT_TRUE(waitUntil(
            [&] {
                said += next->readAll();
                return said.contains(line);
            },
            kPatience))
            << said.toStdString();
        EXPECT_EQ(said.count(line), 1);
        next->kill();
        ASSERT_TRUE(next->waitForFinished(30000));
    }
    // What it finds and says, in the language of the moment.
    const QString root = home_.path() + QStringLiteral("/Documents/Brimvale");
    const std::vector<KeptOfficeEdits> kept = keptOfficeEdits(root);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], (KeptOfficeEdits{CanvasToolKind::word, QStringLiteral("Letter.docx"), QString()}));
    EXPECT_EQ(kept[1].kind, CanvasToolKind::excel);
    EXPECT_EQ(kept[1].name, QStringLiteral("Prices.xlsx"));
    const LocalizedText notice = keptOfficeEditsNotice(kept);
    AppLanguageModel language;
    struct Said {
        AppLanguage::Value language;
        QString text;
    };
    const Said languages[] = {
        {AppLanguage::english,
         QStringLiteral("Brimvale closed before these edits were saved. They are kept, and their page offers them "
                        "to restore or discard: “Letter.docx” in Word; “Prices.xlsx” in Excel.")},
        {AppLanguage::simplifiedChinese,
         QStringLiteral("Brimvale 在保存这些编辑之前关闭了。它们已保留，可在各自的页面上恢复或丢弃：Word 中的“Letter.docx”；"
                        "Excel 中的“Prices.xlsx”。")},
    };
    for (const Said& said : languages) {
        language.setLanguage(said.language);
        EXPECT_EQ(notice.text().toStdString(), said.text.toStdString());
    }
    language.setLanguage(AppLanguage::english);
    // With BRIMVALE_SCREENSHOTS set, the next start's window at 880 x 620 in each language, for a
    // person to look at.
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        for (const char* code : {"en", "zh-Hans"}) {
            UserDefaults::standard().setString(QStringLiteral("app.language"), QString::fromLatin1(code));
            std::unique_ptr<QProcess> shown = start({}, WebPageDriver::freePort());
            // The window manager places the window once it is shown; a size set before is undone.
            std::this_thread::sleep_for(std::chrono::seconds(3));
            QProcess search;
            search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                     QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                     QString::number(shown->processId())});
            ASSERT_TRUE(search.waitForFinished(60000));
            for (const QByteArray& window : search.readAllStandardOutput().split('\n')) {
                if (!window.isEmpty()) {
                    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QString::fromLatin1(window),
                                                                 QStringLiteral("880"), QStringLiteral("620")});
                }
            }
            std::this_thread::sleep_for(std::chrono::seconds(3));
            desktop_.grab(QSize(1000, 700)).save(folder + QStringLiteral("/kept-edits-at-start-880-%1.png").arg(QString::fromLatin1(code)));
            shown->kill();
            ASSERT_TRUE(shown->waitForFinished(30000));
        }
        UserDefaults::standard().setString(QStringLiteral("app.language"), QStringLiteral("en"));
    }
    // Restored and saved, the letter's edits are kept no more; nor are the workbook's once discarded.
    NextStart next{letter, QStringLiteral("Letter.docx"), QStringLiteral("Unsaved edits to “Letter.docx” from ")};
    restoreAtTheNextStart(next);
    for (const QString& name : excelDrafts.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile::remove(excelDrafts.filePath(name));
    }
    EXPECT_TRUE(keptOfficeEdits(root).empty());
}

// A 27 MB document handed from outside the library to a running application (a second
// `brimvale FILE`) keeps drafts of its changed parts over the file, so an edit is on disk a moment
// after typing pauses, as in the library: a kill a second after the last key keeps it. The next
// start offers it naming the document's folder; saved, it goes into the library, as the page
// says, and the document outside stays as it was.
TEST_F(OfficeDraftAfterAKill, AnEditToALargeFileFromOutsideSurvivesAKill) {
    using namespace std::chrono_literals;
    if (!made_) {
        made_ = new QTemporaryDir;
        large_ = makeLargeLetter(made_->path());
    }
    const QString outside = home_.path() + QStringLiteral("/outside/Big.docx");
    ASSERT_TRUE(QFile::copy(large_, outside));
    const QByteArray asMade = contentOf(outside);
    const QString library = home_.path() + QStringLiteral("/Documents/Brimvale/Word/Big.docx");
    const std::chrono::milliseconds moment = 1000ms;
    const quint16 port = WebPageDriver::freePort();
    std::unique_ptr<QProcess> first = handedOver(outside, port);
    ASSERT_FALSE(HasFailure());
    WebPageDriver page(port);
    ASSERT_TRUE(showsTheLetter(page));
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current?.inLibrary")), json(false));
    EXPECT_EQ(page.evaluate(QString::fromUtf8(kCaretAtTheEnd)), json(true));
    ASSERT_TRUE(page.insertText(QStringLiteral(" typed before the kill")));
    QElapsedTimer sinceTyping;
    sinceTyping.start();
    // At its moment, or once the draft is on disk when a loaded machine keeps it back longer.
    const std::optional<qint64> landed =
        draftLanded(sinceTyping, "Dear reader, typed before the kill", kPatience);
    std::cout << "the draft of the document from outside landed "
              << (landed ? std::to_string(*landed) + " ms" : std::string("not")) << " after the last key"
              << std::endl;
    ASSERT_TRUE(landed.has_value()) << "the edit never reached a draft";
    if (sinceTyping.elapsed() < moment.count()) {
        std::this_thread::sleep_for(moment - std::chrono::milliseconds(sinceTyping.elapsed()));
    }
    first->kill();
    ASSERT_TRUE(first->waitForFinished(30000));
    const QList<QByteArray> kept = draftDocuments(drafts());
    ASSERT_EQ(kept.size(), 1) << "the edit was lost";
    EXPECT_TRUE(kept.front().contains("Dear reader, typed before the kill"));
    for (const QString& name : draftFiles()) {
        EXPECT_LT(QFileInfo(QDir(drafts()).filePath(name)).size(), kDraftOfAKey)
            << "the draft holds more than the key";
    }
    EXPECT_FALSE(QFile::exists(library));
    restoreAtTheNextStart(outsideLetter(QStringLiteral("Big.docx"), outside));
    EXPECT_EQ(partOf(library, QStringLiteral("word/media/image1.png")),
              partOf(large_, QStringLiteral("word/media/image1.png")));
    EXPECT_EQ(contentOf(outside), asMade) << "the document outside is left as it was";
}

// The banner's offer of the kept edits to Letter.docx, whose file changed since (or is gone, as
// `why` says): only Export a Copy… and Discard, as a draft that can no longer be put into its file.
void expectOfferedAsStale(WebPageDriver& page, const QString& why = QStringLiteral("that file has changed since")) {
    ASSERT_TRUE(waitUntil(
        [&] {
            return page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")) ==
                   json(false);
        },
        kPatience));
    const QString offer = QString::fromStdString(
        page.evaluate(QStringLiteral("document.getElementById('draftText').textContent"))
            .value_or(json(""))
            .get<std::string>());
    EXPECT_TRUE(offer.startsWith(QStringLiteral("Unsaved edits to “Letter.docx” from ")) &&
                offer.contains(why))
        << offer.toStdString();
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftExport').hidden")), json(false));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftRestore').hidden")), json(true));
}

// Another program replaces a library document while its page is open (a sync client does this),
// and the next save of it is refused: the page never traps the user. Each way out goes on at
// once: New (and what is typed after it never goes into the old document), another document,
// the same document again (shown as it is now), Delete (the file as it is now goes to the Trash)
// and a start after a kill. Each time the edits are kept and offered as a draft that can no
// longer be put into its file, with Export a Copy… and Discard.
TEST_F(OfficeDraftAfterAKill, AFileReplacedWhileItsPageIsOpenNeverTrapsThePage) {
    enum class WayOut { newDocument, anotherDocument, reopen, deleteIt, restart };
    const QString library = home_.path() + QStringLiteral("/Documents/Brimvale/Word");
    const QString replacement =
        letterSaying(QStringLiteral("sync"), QStringLiteral("Letter"), "Written by another program.");
    const QString another = letterSaying(QStringLiteral("sync"), QStringLiteral("Other"), "Another letter.");
    const QString letter = library + QStringLiteral("/Letter.docx");
    // What the desktop's Trash holds, as trash-cli lists it for the application's environment.
    const auto trashList = [&] {
        QProcess list;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_.path());
        list.setProcessEnvironment(environment);
        list.start(QStringLiteral("trash-list"), {});
        list.waitForFinished(30000);
        return QString::fromUtf8(list.readAllStandardOutput());
    };
    for (const WayOut way :
         {WayOut::newDocument, WayOut::anotherDocument, WayOut::reopen, WayOut::deleteIt, WayOut::restart}) {
        SCOPED_TRACE(static_cast<int>(way));
        QDir(library).removeRecursively();
        QDir().mkpath(library);
        ASSERT_TRUE(QFile::copy(letter_, letter));
        ASSERT_TRUE(QFile::copy(another, library + QStringLiteral("/Other.docx")));
        const quint16 port = WebPageDriver::freePort();
        std::unique_ptr<QProcess> running = start({letter}, port);
        WebPageDriver page(port);
        ASSERT_TRUE(page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
        ASSERT_TRUE(waitUntil(
            [&] { return page.evaluate(QString::fromUtf8(kFirstParagraph)) == json("Dear reader,"); },
            kPatience));
        ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().current?.inLibrary")), json(true));
        ASSERT_EQ(page.evaluate(QString::fromUtf8(kCaretAtTheEnd)), json(true));
        ASSERT_TRUE(page.insertText(QStringLiteral(" first")));
        ASSERT_TRUE(waitUntil(
            [&] { return page.evaluate(QStringLiteral("BV.state().status")) == json("Saved"); }, kPatience));
        // The other program's letter in its place, by a rename, as such programs write.
        ASSERT_TRUE(QFile::copy(replacement, letter + QStringLiteral(".sync")));
        ASSERT_EQ(::rename(QFile::encodeName(letter + QStringLiteral(".sync")).constData(),
                           QFile::encodeName(letter).constData()),
                  0);
        const QByteArray theirs = contentOf(letter);
        ASSERT_EQ(page.evaluate(QString::fromUtf8(kCaretAtTheEnd)), json(true));
        ASSERT_TRUE(page.insertText(QStringLiteral(" second")));
        ASSERT_TRUE(waitUntil(
            [&] {
                return QString::fromStdString(page.evaluate(QStringLiteral("BV.state().status"))
                                                  .value_or(json(""))
                                                  .get<std::string>())
                    .startsWith(QStringLiteral("The file changed on disk. Reopen it or export a copy."));
            },
            kPatience));
        ASSERT_TRUE(waitUntil([&] {
            const QList<QByteArray> kept = draftDocuments(drafts());
            return kept.size() == 1 && kept.front().contains("Dear reader, first second");
        })) << "the refused edits are not in a draft";
        const auto click = [&](const QString& selector) {
            return page.evaluate(QStringLiteral("document.querySelector(%1).click(), true")
                                     .arg(QString::fromStdString(json(selector.toStdString()).dump())));
        };
        const auto libraryEntry = [](const char* name) {
            return QStringLiteral(
                       "document.querySelectorAll('#documents li').forEach((li) => { if (li.textContent === "
                       "'%1') { li.click(); } }), true")
                .arg(QString::fromLatin1(name));
        };
        const auto shows = [&](const char* text) {
            return waitUntil([&] { return page.evaluate(QString::fromUtf8(kFirstParagraph)) == json(text); },
                             kPatience);
        };
        switch (way) {
            case WayOut::newDocument: {
                click(QStringLiteral("#newFile"));
                // Typed at once, while the page is still leaving the letter.
                page.insertText(QStringLiteral(" late"));
                ASSERT_TRUE(shows(""));
                EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current")), json(nullptr));
                expectOfferedAsStale(page);
                // A name and a text typed into the new document are its own.
                ASSERT_EQ(page.evaluate(
                              QStringLiteral("(() => { const field = document.getElementById('nameField'); "
                                             "field.focus(); return document.activeElement === field; })()")),
                          json(true));
                ASSERT_TRUE(page.insertText(QStringLiteral("Memo")));
                ASSERT_EQ(
                    page.evaluate(QStringLiteral(
                        "(() => { const frame = document.getElementById('editor').contentWindow; "
                        "frame.focus(); "
                        "const text = frame.document.getElementById('page'); text.focus(); "
                        "frame.getSelection().collapse(text.querySelector('p'), 0); return true; })()")),
                    json(true));
                ASSERT_TRUE(page.insertText(QStringLiteral("A new memo.")));
                ASSERT_TRUE(waitUntil([&] {
                    const QList<QByteArray> kept = draftDocuments(drafts());
                    return std::any_of(kept.begin(), kept.end(), [](const QByteArray& document) {
                        return document.contains("A new memo.");
                    });
                })) << "the new document's draft never landed";
                for (const QByteArray& document : draftDocuments(drafts())) {
                    if (document.contains("Dear reader")) {
                        EXPECT_FALSE(document.contains("memo") || document.contains("late"))
                            << "typed after New, into the letter: " << document.toStdString();
                    }
                }
                EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('nameField').value")),
                          json("Memo"));
                break;
            }
            case WayOut::anotherDocument:
                page.evaluate(libraryEntry("Other.docx"));
                ASSERT_TRUE(shows("Another letter."));
                EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current.name")), json("Other.docx"));
                expectOfferedAsStale(page);
                break;
            case WayOut::reopen:
                page.evaluate(libraryEntry("Letter.docx"));
                ASSERT_TRUE(shows("Written by another program."));
                expectOfferedAsStale(page);
                // Discarded, the kept edits go and so does the offer.
                click(QStringLiteral("#draftDiscard"));
                EXPECT_TRUE(waitUntil([&] { return draftFiles().isEmpty(); }));
                EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('draftBanner').hidden")),
                          json(true));
                break;
            case WayOut::deleteIt:
                click(QStringLiteral("#deleteFile"));
                {
                    // Asked first, on Cancel: Shift+Tab to "Move to Trash" and Return.
                    const testing::OutsideDriver desktop(QProcessEnvironment::systemEnvironment());
                    const QString asked = QStringLiteral("Move to Trash");
                    ASSERT_TRUE(waitUntil([&] { return desktop.windowTitled(asked).has_value(); }, kPatience));
                    ASSERT_TRUE(desktop.keys({QStringLiteral("shift+Tab"), QStringLiteral("Return")}));
                    ASSERT_TRUE(waitUntil([&] { return !desktop.windowTitled(asked).has_value(); }, kPatience));
                }
                ASSERT_TRUE(shows(""));
                EXPECT_TRUE(waitUntil([&] { return !QFile::exists(letter); }));
                EXPECT_TRUE(trashList().contains(QFileInfo(letter).absoluteFilePath()))
                    << trashList().toStdString();
                expectOfferedAsStale(page, QStringLiteral("that file is gone (moved or deleted)"));
                break;
            case WayOut::restart: {
                running->kill();
                ASSERT_TRUE(running->waitForFinished(30000));
                const quint16 again = WebPageDriver::freePort();
                running = start({library + QStringLiteral("/Other.docx")}, again);
                WebPageDriver next(again);
                ASSERT_TRUE(next.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
                expectOfferedAsStale(next);
                break;
            }
        }
        if (way != WayOut::deleteIt) {
            EXPECT_EQ(contentOf(letter), theirs) << "the other program's letter was written over";
        }
        quit(*running);
    }
}

// A document handed to the running window by a second `brimvale FILE` takes the keyboard in its
// text: keys typed through the X server at once go into it, in their order, and into its draft;
// also when the user's last click on the page was on a toolbar button (Save, which a space would
// press again), and when the page first saves the edits of the document it leaves.
TEST_F(OfficeDraftAfterAKill, ADocumentHandedOverTakesTheKeyboardInItsText) {
    enum class Before { nothingShown, saveClickedLast, unsavedEdits };
    for (const auto& [before, what] : {std::pair{Before::nothingShown, "a first hand-over"},
                                       std::pair{Before::saveClickedLast, "Save clicked last"},
                                       std::pair{Before::unsavedEdits, "unsaved edits saved first"}}) {
        SCOPED_TRACE(what);
        const quint16 port = WebPageDriver::freePort();
        std::unique_ptr<QProcess> first;
        const testing::OutsideDriver desktop(QProcessEnvironment::systemEnvironment());
        const QString memo = letterSaying(QStringLiteral("memos"), QStringLiteral("Memo"), "A memo.");
        if (before == Before::nothingShown) {
            // The window and its page are made for the document: keys are typed once it shows.
            first = handedOver(letter_, port);
            WebPageDriver shown(port);
            ASSERT_TRUE(showsTheLetter(shown));
        } else {
            first = start({memo}, port);
            WebPageDriver shown(port);
            ASSERT_TRUE(shown.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
            ASSERT_TRUE(waitUntil(
                [&] { return shown.evaluate(QString::fromUtf8(kFirstParagraph)) == json("A memo."); }, kPatience));
            ASSERT_TRUE(waitUntil([&] { return shown.evaluate(QString::fromUtf8(kCaretAtTheEnd)) == json(true); }));
            ASSERT_TRUE(desktop.type(QStringLiteral(" Typed.")));
            ASSERT_TRUE(waitUntil([&] {
                return shown.evaluate(QString::fromUtf8(kFirstParagraph)) == json("A memo. Typed.");
            }));
            if (before == Before::saveClickedLast) {
                // Pressed as the pointer presses it: the page's input, so the button keeps its focus.
                const std::optional<json> at = shown.evaluate(QStringLiteral(
                    "(() => { const r = document.getElementById('saveFile').getBoundingClientRect(); "
                    "return [r.left + r.width / 2, r.top + r.height / 2]; })()"));
                ASSERT_TRUE(at && at->is_array());
                ASSERT_TRUE(shown.click((*at)[0].get<double>(), (*at)[1].get<double>()));
                // A file from outside is saved into the library.
                ASSERT_TRUE(waitUntil([&] {
                    return shown.evaluate(QStringLiteral("BV.state().status.startsWith('Saved') && "
                                                         "document.activeElement.id === 'saveFile'")) == json(true);
                }, kPatience)) << shown.evaluate(QStringLiteral("JSON.stringify([BV.state().status, "
                                                                "document.activeElement.id])"))
                                      .value_or(json())
                                      .dump();
            }
            std::unique_ptr<QProcess> second = start({letter_}, WebPageDriver::freePort());
            ASSERT_TRUE(second->waitForFinished(60000));
            ASSERT_EQ(second->exitCode(), 0) << "the second start hands the file over and leaves";
        }
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(desktop.type(QStringLiteral("Hello. ")));
        WebPageDriver page(port);
        ASSERT_TRUE(showsTheLetterWith(page, "Hello. Dear reader,"))
            << page.evaluate(QString::fromUtf8(kFirstParagraph)).value_or(json()).dump();
        EXPECT_TRUE(waitUntil([&] {
            for (const QByteArray& kept : draftDocuments(drafts())) {
                if (kept.contains("Hello. Dear reader,")) {
                    return true;
                }
            }
            return false;
        })) << "no draft holds what was typed";
        if (before == Before::unsavedEdits) {
            // The memo's edits are kept, none of the keys typed after the hand-over among them:
            // saved into the library, or, a file from outside, kept as a draft and offered.
            const QString saved = home_.path() + QStringLiteral("/Documents/Brimvale/Word/Memo.docx");
            EXPECT_TRUE(waitUntil([&] {
                return documentXml(saved).contains("A memo. Typed.") ||
                       page.evaluate(QStringLiteral("BV.state().offered.includes('Memo.docx')")) == json(true);
            }, kPatience));
            EXPECT_FALSE(documentXml(saved).contains("Hello"));
        }
        if (const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
            desktop.grab(QSize(1280, 800)).save(shots + QStringLiteral("/handed-over-typed-into.png"));
        }
        quit(*first);
        QDir(drafts()).removeRecursively();
    }
}

// Back to Word by its sidebar entry after a visit to another page (clicks through the X server),
// the next words go on at the caret, in plain type: never into the toolbar's first button, which
// a space would press (bold, New).
TEST_F(OfficeDraftAfterAKill, WordsTypedAfterComingBackByTheSidebarGoOnAtTheCaret) {
    // The sidebar's entries are found as a screen reader finds them, over an accessibility bus on
    // the session bus the application uses.
    QProcess accessibilityBus;
    accessibilityBus.setProcessChannelMode(QProcess::ForwardedChannels);
    accessibilityBus.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    ASSERT_TRUE(accessibilityBus.waitForStarted(30000));
    // Ended as the test ends, also when an assertion ends it early: the bus goes with its daemon.
    const std::unique_ptr<QProcess, void (*)(QProcess*)> endsWithTheTest(&accessibilityBus, [](QProcess* bus) {
        bus->terminate();
        bus->waitForFinished(10000);
    });
    const struct {
        const char* language;
        QStringList elsewhere;  // the entries visited, as the sidebar names them
    } languages[] = {{"en", {QStringLiteral("Account"), QStringLiteral("Terminal")}},
                     {"zh-Hans", {QStringLiteral("账户"), QStringLiteral("终端")}}};
    const QString inText = QStringLiteral(
        "(() => { const frame = document.getElementById('editor'); return document.hasFocus() && "
        "document.activeElement === frame && frame.contentDocument.activeElement === "
        "frame.contentDocument.getElementById('page'); })()");
    const testing::OutsideDriver desktop(QProcessEnvironment::systemEnvironment());
    for (const auto& [language, elsewhere] : languages) {
        SCOPED_TRACE(language);
        UserDefaults::standard().setString(QStringLiteral("app.language"), QString::fromLatin1(language));
        const quint16 port = WebPageDriver::freePort();
        // The application tells the bus what it shows, as it does for a screen reader.
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        std::unique_ptr<QProcess> process = start({letter_}, port);
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        WebPageDriver page(port);
        ASSERT_TRUE(showsTheLetter(page));
        ASSERT_TRUE(waitUntil([&] { return page.evaluate(QString::fromUtf8(kCaretAtTheEnd)) == json(true); }));
        ASSERT_TRUE(desktop.type(QStringLiteral(" one")));
        ASSERT_TRUE(waitUntil(
            [&] { return page.evaluate(QString::fromUtf8(kFirstParagraph)) == json("Dear reader, one"); }));
        for (const QString& entry : elsewhere) {
            SCOPED_TRACE(entry.toStdString());
            std::optional<testing::OutsideElement> away;
            ASSERT_TRUE(waitUntil([&] {
                away = desktop.find(process->processId(), QStringLiteral("page tab"), entry);
                return away.has_value();
            }));
            ASSERT_TRUE(desktop.click(*away));
            ASSERT_TRUE(
                waitUntil([&] { return page.evaluate(QStringLiteral("document.hasFocus()")) == json(false); }));
            std::optional<testing::OutsideElement> word;
            ASSERT_TRUE(waitUntil([&] {
                word = desktop.find(process->processId(), QStringLiteral("page tab"), QStringLiteral("Word"));
                return word.has_value();
            }));
            ASSERT_TRUE(desktop.click(*word));
            ASSERT_TRUE(waitUntil([&] { return page.evaluate(inText) == json(true); }))
                << page.evaluate(QStringLiteral("document.activeElement.id")).value_or(json()).dump();
        }
        ASSERT_TRUE(desktop.type(QStringLiteral(" two")));
        EXPECT_TRUE(waitUntil([&] {
            return page.evaluate(QString::fromUtf8(kFirstParagraph)) == json("Dear reader, one two");
        })) << page.evaluate(QString::fromUtf8(kFirstParagraph)).value_or(json()).dump();
        EXPECT_EQ(page.evaluate(QStringLiteral("!!document.getElementById('editor').contentDocument"
                                               ".querySelector('#page b, #page strong')")),
                  json(false));
        if (const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
            desktop.grab(QSize(1280, 800))
                .save(shots + QStringLiteral("/word-back-by-the-sidebar-%1.png").arg(QLatin1String(language)));
        }
        quit(*process);
        // The next start shows the letter as it is on disk, its draft dropped.
        QDir(drafts()).removeRecursively();
    }
    UserDefaults::standard().setString(QStringLiteral("app.language"), QStringLiteral("en"));
}

// A kill right after the save put the file in place (its draft may not have gone yet): the next
// start offers nothing, leaves no draft, and shows the file with the edit.
TEST_F(OfficeDraftAfterAKill, AKillOnceTheFileHeldTheEditOffersNothingAtTheNextStart) {
    QElapsedTimer sinceTyping;
    std::unique_ptr<QProcess> first = typeIntoLargeLetter(sinceTyping);
    ASSERT_FALSE(HasFailure());
    struct stat placed {};
    ::stat(QFile::encodeName(big_).constData(), &placed);
    const ino_t before = placed.st_ino;
    // A save puts its file in place by a rename: a new inode under the name.
    ASSERT_TRUE(waitUntil(
        [&] { return ::stat(QFile::encodeName(big_).constData(), &placed) == 0 && placed.st_ino != before; },
        kPatience));
    first->kill();
    ASSERT_TRUE(first->waitForFinished(30000));
    std::cout << "killed " << sinceTyping.elapsed() << " ms after the last key, once the file held the edit, "
              << draftDocuments(drafts()).size() << " draft(s) left" << std::endl;
    EXPECT_TRUE(documentXml(big_).contains("Dear reader, typed before the kill"));
    offersNothingAtTheNextStart(big_);
}

std::vector<QRect> windowsFound(const QStringList& arguments);

// The windows the X server has under `title`, where they are.
std::vector<QRect> windowsTitled(const QString& title) {
    return windowsFound({QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
}

// The windows `xdotool search` finds with `arguments`, where the X server has them.
std::vector<QRect> windowsFound(const QStringList& arguments) {
    QProcess search;
    search.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("search")} + arguments);
    search.waitForFinished(10000);
    std::vector<QRect> windows;
    for (const QByteArray& id : search.readAllStandardOutput().split('\n')) {
        if (id.isEmpty()) {
            continue;
        }
        QProcess geometry;
        geometry.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                   QStringLiteral("--shell"), QString::fromLatin1(id)});
        geometry.waitForFinished(10000);
        std::map<QByteArray, int> values;
        for (const QByteArray& line : geometry.readAllStandardOutput().split('\n')) {
            if (const qsizetype equals = line.indexOf('='); equals > 0) {
                values[line.left(equals)] = line.mid(equals + 1).toInt();
            }
        }
        if (values.count("WIDTH") != 0 && values["WIDTH"] > 1) {
            windows.emplace_back(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
        }
    }
    return windows;
}

// Ctrl+Q while the large document's save cannot succeed (another program changed the file since
// it was opened): within a moment a window says that it is saving, over the page the user is on,
// until the question of editors that could not save takes its place; kept editing, the
// application goes on with neither shown. With BRIMVALE_SCREENSHOTS set, once more in Chinese, for
// the screens to be looked at (the delegate's tests check the Chinese sentence).
TEST_F(OfficeDraftAfterAKill, QuittingWhileASaveFailsSaysAtOnceThatItIsSaving) {
    struct Language {
        const char* app;
        const char* title;
        const char* question;  // the quit question's title bar
    };
    std::vector<Language> languages = {{"en", "Quitting Brimvale", "Quit"}};
    if (!qEnvironmentVariableIsEmpty("BRIMVALE_SCREENSHOTS")) {
        languages.push_back({"zh-Hans", "正在退出 Brimvale", "退出"});
    }
    for (const Language& language : languages) {
        SCOPED_TRACE(language.app);
        UserDefaults::standard().setString(QStringLiteral("app.language"), QString::fromLatin1(language.app));
        const QString title = QString::fromUtf8(language.title);
        QElapsedTimer sinceTyping;
        std::unique_ptr<QProcess> running = typeIntoLargeLetter(sinceTyping);
        ASSERT_FALSE(HasFailure());
        // The letter in the large document's place, as another program writes it.
        QFile::remove(big_ + QStringLiteral(".other"));
        ASSERT_TRUE(QFile::copy(letter_, big_ + QStringLiteral(".other")));
        ASSERT_EQ(::rename(QFile::encodeName(big_ + QStringLiteral(".other")).constData(),
                           QFile::encodeName(big_).constData()),
                  0);
        const testing::OutsideDriver desktop(QProcessEnvironment::systemEnvironment());
        const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS");
        const auto question = [&] {
            const std::vector<QRect> alerts = windowsTitled(QString::fromUtf8(language.question));
            return std::any_of(alerts.begin(), alerts.end(),
                               [](const QRect& window) { return window.width() < 800; });
        };
        ASSERT_TRUE(desktop.keys({QStringLiteral("ctrl+q")}));
        QElapsedTimer sinceQuit;
        sinceQuit.start();
        ASSERT_TRUE(waitUntil([&] { return !windowsTitled(title).empty(); }, std::chrono::seconds(20)));
        const qint64 noticeAt = sinceQuit.elapsed();
        EXPECT_FALSE(question());
        if (!shots.isEmpty()) {
            desktop.grab(QSize(1280, 800))
                .save(
                    shots +
                    QStringLiteral("/quit-saving-notice-app-%1.png").arg(QString::fromLatin1(language.app)));
        }
        ASSERT_TRUE(waitUntil(question, kPatience));
        const qint64 questionAt = sinceQuit.elapsed();
        std::cout << language.app << ", after Ctrl+Q: the saving notice " << noticeAt << " ms, the question "
                  << questionAt << " ms" << std::endl;
        EXPECT_TRUE(windowsTitled(title).empty()) << "the question takes its place";
        if (!shots.isEmpty()) {
            desktop.grab(QSize(1280, 800))
                .save(shots +
                      QStringLiteral("/quit-question-app-%1.png").arg(QString::fromLatin1(language.app)));
        }
        ASSERT_TRUE(desktop.keys({QStringLiteral("Escape")}));
        ASSERT_TRUE(waitUntil([&] { return !question(); }));
        EXPECT_TRUE(windowsTitled(title).empty());
        EXPECT_EQ(running->state(), QProcess::Running);
        EXPECT_EQ(page_->evaluate(QString::fromUtf8(kFirstParagraph)),
                  json("Dear reader, typed before the kill"));
        running->kill();
        running->waitForFinished(30000);
        QFile::remove(big_);
        for (const QString& name : draftFiles()) {
            QFile::remove(QDir(drafts()).filePath(name));
        }
    }
    UserDefaults::standard().setString(QStringLiteral("app.language"), QStringLiteral("en"));
}

// "Quit without saving?" opens centred over the window once the user has been to another page
// and back, in both languages: the notes page (a Markdown file handed over), then the Word page
// again (its 27 MB document handed over), whose save is then refused, so the saving notice comes
// first; the question's place and the window's are read from the X server.
TEST_F(OfficeDraftAfterAKill, TheQuitQuestionIsCentredOverItsWindowAfterAVisitToAnotherPage) {
    const QString library = home_.path() + QStringLiteral("/Documents/Brimvale/Word");
    const QString letter = library + QStringLiteral("/Big.docx");
    const QString replacement = letter_;
    if (!made_) {
        made_ = new QTemporaryDir;
        large_ = makeLargeLetter(made_->path());
    }
    const QString note = home_.path() + QStringLiteral("/outside/Plan.md");
    QFile plan(note);
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write("# Plan\n\nWrite the letter.\n");
    plan.close();
    const testing::OutsideDriver desktop(QProcessEnvironment::systemEnvironment());
    const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS");
    for (const char* language : {"en", "zh-Hans"}) {
        SCOPED_TRACE(language);
        UserDefaults::standard().setString(QStringLiteral("app.language"), QString::fromLatin1(language));
        QDir(library).removeRecursively();
        QDir().mkpath(library);
        ASSERT_TRUE(QFile::copy(large_, letter));
        const quint16 port = WebPageDriver::freePort();
        std::unique_ptr<QProcess> running = start({letter}, port);
        WebPageDriver page(port);
        ASSERT_TRUE(showsTheLetter(page));
        const auto handOver = [&](const QString& file) {
            std::unique_ptr<QProcess> second = start({file}, WebPageDriver::freePort());
            ASSERT_TRUE(second->waitForFinished(60000));
            EXPECT_EQ(second->exitCode(), 0);
        };
        const auto wordShown = [&](bool shown) {
            return waitUntil(
                [&] {
                    return page.evaluate(QStringLiteral("document.visibilityState")) ==
                           json(shown ? "visible" : "hidden");
                },
                kPatience);
        };
        handOver(note);
        ASSERT_TRUE(wordShown(false)) << "the notes page never came";
        const json shownBefore = page.evaluate(QStringLiteral("BV.state().shown")).value_or(json());
        handOver(letter);
        ASSERT_TRUE(wordShown(true)) << "the Word page never came back";
        // The document read again and the page taking keys again.
        ASSERT_TRUE(waitUntil(
            [&] {
                return page.evaluate(QStringLiteral("BV.state().shown")) != shownBefore &&
                       page.evaluate(QStringLiteral("document.getElementById('editor').inert")) ==
                           json(false);
            },
            kPatience));
        ASSERT_TRUE(QFile::copy(replacement, letter + QStringLiteral(".sync")));
        ASSERT_EQ(::rename(QFile::encodeName(letter + QStringLiteral(".sync")).constData(),
                           QFile::encodeName(letter).constData()),
                  0);
        ASSERT_EQ(page.evaluate(QString::fromUtf8(kCaretAtTheEnd)), json(true));
        ASSERT_TRUE(page.insertText(QStringLiteral(" refused")));
        ASSERT_TRUE(
            waitUntil([&] { return page.evaluate(QStringLiteral("BV.state().dirty")) == json(true); }));
        // The window the user quits from: the application's largest on the screen.
        const std::vector<QRect> windows =
            windowsFound({QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(running->processId())});
        ASSERT_FALSE(windows.empty());
        const QRect window = *std::max_element(
            windows.begin(), windows.end(),
            [](const QRect& a, const QRect& b) { return a.width() * a.height() < b.width() * b.height(); });
        const auto question = [&]() -> std::optional<QRect> {
            // The question's title bar names its action, in the app's language.
            for (const QRect& found : windowsTitled(language == std::string_view("en") ? QStringLiteral("Quit")
                                                                                     : QStringLiteral("退出"))) {
                if (found.width() < 800) {
                    return found;
                }
            }
            return std::nullopt;
        };
        ASSERT_TRUE(desktop.keys({QStringLiteral("ctrl+q")}));
        ASSERT_TRUE(waitUntil([&] { return question().has_value(); }, kPatience));
        const QRect asked = *question();
        std::cout << language << ": the question at " << asked.x() << "," << asked.y() << " " << asked.width()
                  << "x" << asked.height() << ", its window at " << window.x() << "," << window.y() << " "
                  << window.width() << "x" << window.height() << std::endl;
        // Within the height of a title bar: the window manager frames both.
        EXPECT_LE(std::abs(asked.center().x() - window.center().x()), 30);
        EXPECT_LE(std::abs(asked.center().y() - window.center().y()), 30);
        if (!shots.isEmpty()) {
            desktop.grab(QSize(1280, 800))
                .save(
                    shots +
                    QStringLiteral("/quit-question-after-a-visit-%1.png").arg(QString::fromLatin1(language)));
        }
        ASSERT_TRUE(desktop.keys({QStringLiteral("Escape")}));
        ASSERT_TRUE(waitUntil([&] { return !question().has_value(); }));
        running->kill();
        running->waitForFinished(30000);
    }
    UserDefaults::standard().setString(QStringLiteral("app.language"), QStringLiteral("en"));
}

// Quitting as a service manager asks (SIGTERM) with a Word page and the notes open ends every web
// page before the web engine, which ends with the application object: the engine reports a page
// still standing when its profile goes, once per page, and says nothing else of an orderly end.
// Every spreadsheet file a desktop routes to the application, each handed over by a second
// `brimvale FILE` to the one running, in a folder named as people name them: text tables read by
// the application, OpenDocument and Excel 97 workbooks through LibreOffice. Each shows its cells
// in the spreadsheet page, and the file handed over stays as it was.
TEST_F(OfficeDraftAfterAKill, EverySpreadsheetKindHandedOverByASecondStartShowsItsCells) {
    office_test::Soffice soffice;
    QTemporaryDir work;
    const QString folder = home_.path() + QStringLiteral("/Tabellen für Zoë 表格");
    office_test::writeText(folder + QStringLiteral("/Fruit list.csv"),
                           "\xEF\xBB\xBFName,Price\r\n\"Äpfel, rot\",3\r\n");
    office_test::writeText(folder + QStringLiteral("/Fruit tabs.tsv"), "Name\tPrice\n\"Äpfel, rot\"\t3\n");
    const QByteArray sheet =
        "<office:spreadsheet><table:table table:name=\"Fruit\">" +
        office_test::odsRow("Name",
                            "<table:table-cell office:value-type=\"string\"><text:p>Price"
                            "</text:p></table:table-cell>") +
        office_test::odsRow("Äpfel, rot", office_test::odsNumber("3")) +
        "</table:table></office:spreadsheet>";
    const QByteArray flat =
        office_test::flatDocument("application/vnd.oasis.opendocument.spreadsheet", {}, sheet);
    const QString files[] = {
        folder + QStringLiteral("/Fruit list.csv"),
        folder + QStringLiteral("/Fruit tabs.tsv"),
        office_test::madeByLibreOffice(soffice, work.path(), QStringLiteral("Fruit book.ods"), flat,
                                       QStringLiteral("ods"), folder),
        office_test::madeByLibreOffice(soffice, work.path(), QStringLiteral("Fruit old.xls"), flat,
                                       QStringLiteral("xls:MS Excel 97"), folder),
    };
    std::map<QString, QByteArray> before;
    for (const QString& file : files) {
        QFile read(file);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly)) << file.toStdString();
        before[file] = read.readAll();
    }

    const quint16 port = WebPageDriver::freePort();
    std::unique_ptr<QProcess> first = handedOver(files[0], port);
    WebPageDriver page(port);
    ASSERT_TRUE(page.attach(QStringLiteral("brimvale-canvas://app/office.html"), kPatience));
    const QString shown = QStringLiteral(
        "(() => { const d = document.getElementById('editor')?.contentWindow?.document; const value = (ref) "
        "=> "
        "d?.querySelector(`input[data-ref=${ref}]`)?.value ?? null; return [document.getElementById("
        "'nameField').value, value('A1'), value('B1'), value('A2'), value('B2')]; })()");
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        if (file != files[0]) {
            std::unique_ptr<QProcess> second = start({file}, WebPageDriver::freePort());
            ASSERT_TRUE(second->waitForFinished(60000));
            ASSERT_EQ(second->exitCode(), 0) << "the second start hands the file over and leaves";
        }
        const json expected = {(QFileInfo(file).completeBaseName() + QStringLiteral(".xlsx")).toStdString(),
                               "Name", "Price", "Äpfel, rot", "3"};
        EXPECT_TRUE(waitUntil([&] { return page.evaluate(shown) == expected; }, kPatience))
            << page.evaluate(shown).value_or(json()).dump();
    }
    for (const QString& file : files) {
        QFile read(file);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), before[file]) << file.toStdString() << " was changed";
    }
    quit(*first);
}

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
