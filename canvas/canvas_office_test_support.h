#pragma once

// What the office pages' tests share: LibreOffice to make and read files, and a page on screen.

#include "canvas/canvas_page_answer_test_support.h"
#include "canvas/canvas_web_tool_host.h"
#include "core/run_sync.h"
#include "platform/files/freedesktop_trash.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <map>
#include <utility>

#include <signal.h>
#include <unistd.h>

namespace brimvale::office_test {

using nlohmann::json;

// LibreOffice without a window, with a profile of its own so that runs never share one (two
// starts on one profile hand over to each other, and one of them converts nothing), and with a
// time limit: a conversion that stalls fails with what LibreOffice said, long before the test's
// own limit, and takes every process it started with it.
class Soffice {
public:
    static constexpr std::chrono::seconds kLimit{120};

    Soffice() : profile_(QUrl::fromLocalFile(work_.path() + QStringLiteral("/profile")).toString()) {}

    // Converts `file` to `filter` into `folder`; returns the new file.
    QString convert(const QString& file, const QString& filter, const QString& folder) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // A group of its own: the launcher hands the work to soffice.bin, which a kill of the
        // launcher alone would leave running.
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
        QElapsedTimer clock;
        clock.start();
        process.start(QStringLiteral("soffice"),
                      {QStringLiteral("-env:UserInstallation=") + profile_, QStringLiteral("--headless"),
                       QStringLiteral("--norestore"), QStringLiteral("--convert-to"), filter,
                       QStringLiteral("--outdir"), folder, file});
        const bool finished =
            process.waitForFinished(static_cast<int>(std::chrono::milliseconds(kLimit).count()));
        if (!finished && process.processId() > 0) {
            ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
            process.waitForFinished();
        }
        const QByteArray said = process.readAll();
        EXPECT_TRUE(finished) << "LibreOffice did not convert " << file.toStdString() << " within "
                              << kLimit.count() << " s; it said: " << said.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << said.toStdString();
        const QString extension = filter.section(QLatin1Char(':'), 0, 0);
        const QString made =
            folder + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QLatin1Char('.') + extension;
        EXPECT_TRUE(QFileInfo::exists(made)) << "LibreOffice wrote no " << made.toStdString() << " after "
                                             << clock.elapsed() << " ms; it said: " << said.toStdString();
        return made;
    }

private:
    QTemporaryDir work_;
    QString profile_;
};

inline QString textOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline void writeText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// One office tool's page on screen over a private storage folder.
class OfficePage {
public:
    explicit OfficePage(CanvasToolKind kind)
        : host(kind, root(), std::nullopt, QStringLiteral(":/web"), services()) {
        host.webView()->resize(1100, 720);
        host.webView()->show();
        host.setLanguage(QStringLiteral("en"));
        waitUntilReady();
    }

    // The page loaded again, as the next start of the tool loads it.
    void reload() {
        host.loadPage();
        waitUntilReady();
    }
    void waitUntilReady() {
        EXPECT_TRUE(testing::waitUntil([&] { return host.ready(); }, std::chrono::seconds(90)));
        EXPECT_TRUE(testing::waitUntil(
            [&] { return evaluate(QStringLiteral("window.BV?.ready === true")) == json(true); },
            std::chrono::seconds(60)));
    }
    // Puts the caret at the end of the document's first paragraph and types `text` there.
    void typeAtEndOfFirstParagraph(const QString& text) {
        host.webView()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.webView()));
        host.webView()->setFocus();
        // The focus reaches the page on its own time, and a late one would put the caret at the start.
        EXPECT_TRUE(testing::waitUntil([&] { return host.webView()->focusProxy()->hasFocus(); }));
        const QString caretAtEnd = QStringLiteral(
            "(() => { const frame = document.getElementById('editor').contentWindow; "
            "frame.focus(); const page = frame.document.getElementById('page'); page.focus(); "
            "const p = page.querySelector('p'); const last = p.lastChild; const selection = "
            "frame.getSelection(); "
            "if (last && last.nodeType === 3) { selection.collapse(last, last.length); } "
            "else { selection.collapse(p, last && last.nodeName === 'BR' ? p.childNodes.length - 1 : "
            "p.childNodes.length); } "
            "return frame.document.hasFocus() && frame.document.activeElement === page && "
            "p.contains(selection.anchorNode); })()");
        EXPECT_TRUE(testing::waitUntil([&] { return evaluate(caretAtEnd) == json(true); }));
        QTest::keyClicks(host.webView()->focusProxy(), text);
        const QString typed = QStringLiteral(
            "document.getElementById('editor').contentWindow.document.querySelector('#page p').textContent");
        EXPECT_TRUE(testing::waitUntil([&] {
            return QString::fromStdString(evaluate(typed).get<std::string>()).endsWith(text);
        })) << evaluate(typed).dump();
    }
    // A file handed to the tool from outside, as the application hands it.
    void handOver(const QString& file) {
        host.addPendingExternalFile(QUrl::fromLocalFile(file));
        host.takePendingExternalFiles();
    }
    // The room the tool's page has in the main window at 880 x 620 and at 1024 x 700: the
    // window less its sidebar.
    static inline const QSize kSmallPage{880 - 230, 620};
    static inline const QSize kLargePage{1024 - 230, 700};

    // With BRIMVALE_SCREENSHOTS set, the page as it stands is saved there in the room it has in
    // the window at 880 x 620 and at 1024 x 700, as `name`-880.png and `name`-1024.png, and once
    // more each in Simplified Chinese (`name`-880-zh-Hans.png …), for a person to look at.
    void screenshots(const QString& name) {
        const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS");
        if (folder.isEmpty()) {
            return;
        }
        const QSize size = host.webView()->size();
        const auto shoot = [&](const QString& file) {
            QTest::qWait(500);
            host.webView()->grab().save(folder + QLatin1Char('/') + file);
        };
        for (const auto& [page, width] : {std::pair{kSmallPage, 880}, std::pair{kLargePage, 1024}}) {
            host.webView()->resize(page);
            const QString base = name + QLatin1Char('-') + QString::number(width);
            shoot(base + QStringLiteral(".png"));
            host.setLanguage(QStringLiteral("zh-Hans"));
            shoot(base + QStringLiteral("-zh-Hans.png"));
            host.setLanguage(QStringLiteral("en"));
        }
        host.webView()->resize(size);
        QTest::qWait(300);
    }
    // Where the element `selector` of the editor's frame is, in the view's coordinates.
    QPoint centreInEditor(const QString& selector) {
        const json box = evaluate(
            QStringLiteral(
                "(() => { const frame = document.getElementById('editor'); const outer = "
                "frame.getBoundingClientRect(); const r = frame.contentWindow.document.querySelector(%1)"
                ".getBoundingClientRect(); return [outer.left + r.left + r.width / 2, outer.top + r.top + "
                "r.height / 2]; })()")
                .arg(QString::fromStdString(json(selector.toStdString()).dump())));
        return QPoint(box[0].get<int>(), box[1].get<int>());
    }
    // Clicks into the editor's frame as a hand would, once the view has the window's focus.
    void clickInEditor(const QString& selector) {
        host.webView()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.webView()));
        QTest::mouseClick(host.webView()->focusProxy(), Qt::LeftButton, {}, centreInEditor(selector));
    }
    // The page's keyboard: keys go where the page's focus is.
    QWidget* keys() const { return host.webView()->focusProxy(); }
    QString status() {
        // Every tool page has its footer line.
        return QString::fromStdString(
            evaluate(QStringLiteral("document.getElementById('status').textContent")).get<std::string>());
    }

    QString root() const { return home.path() + QStringLiteral("/Storage"); }
    CanvasServices services() {
        CanvasServices result;
        result.panels = panels;
        result.pasteboard = &pasteboard;
        result.moveToTrash = [](const QString& path) { FreedesktopTrash::moveToTrash(path); };
        result.cacheRoot = home.path() + QStringLiteral("/cache");
        return result;
    }
    json evaluate(const QString& expression) {
        return json::parse(canvas_testing::pageAnswer(host, expression).toStdString());
    }
    json open(const QString& name) {
        try {
            evaluate(QStringLiteral("BV.openLibraryFile('%1').then(() => true)").arg(name));
        } catch (const WebScriptError&) {
            // A page whose renderer holds much (a large document shown) is made anew for the next
            // document, which the new page opens: the old one never answers.
            EXPECT_TRUE(testing::waitUntil(
                [&] {
                    try {
                        return host.ready() &&
                               evaluate(QStringLiteral("window.BV?.ready === true && BV.state().current?.name === "
                                                       "'%1' && !document.getElementById('editor').inert")
                                            .arg(name)) == json(true);
                    } catch (const WebScriptError&) {
                        return false;
                    }
                },
                std::chrono::seconds(90)))
                << name.toStdString() << " never shown by the page made anew";
        }
        EXPECT_EQ(evaluate(QStringLiteral("BV.state().lastError")), nullptr);
        return evaluate(QStringLiteral("BV.state().editor"));
    }
    json save() { return evaluate(QStringLiteral("BV.save().then(() => BV.state().current)")); }

    testing::TemporaryHome home;
    FakePasteboard pasteboard;
    // What "Open…" and "Export a Copy…" are answered with.
    std::shared_ptr<FakeCanvasPanels> panels = std::make_shared<FakeCanvasPanels>();
    CanvasWebToolHost host;
};

// The parts of an office package and their bytes, as unzip reads them.
inline std::map<QString, QByteArray> zipParts(const QString& package) {
    std::map<QString, QByteArray> parts;
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), package});
    EXPECT_TRUE(list.waitForFinished(60000));
    for (const QByteArray& name : list.readAllStandardOutput().split('\n')) {
        if (name.isEmpty() || name.endsWith('/')) {
            continue;
        }
        QProcess read;
        read.start(QStringLiteral("unzip"), {QStringLiteral("-p"), package, QString::fromUtf8(name)});
        EXPECT_TRUE(read.waitForFinished(60000));
        parts[QString::fromUtf8(name)] = read.readAllStandardOutput();
    }
    return parts;
}

inline const char* const kOffice =
    R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
    R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
    R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
    R"(xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" )"
    R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" )"
    R"(xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" )"
    R"(xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" )"
    R"(xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" )"
    R"(office:version="1.3")";

inline QByteArray flatDocument(const char* mimeType, const QByteArray& styles, const QByteArray& body) {
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>)") + "\n<office:document " + kOffice +
           " office:mimetype=\"" + mimeType +
           "\"><office:font-face-decls>"
           "<style:font-face style:name=\"DejaVu Serif\" svg:font-family=\"'DejaVu "
           "Serif'\"/></office:font-face-decls>"
           "<office:automatic-styles>" +
           styles + "</office:automatic-styles><office:body>" + body + "</office:body></office:document>\n";
}

// Rows and cells of a flat OpenDocument spreadsheet: a row labelled in its first column, a
// number, and a formula with the result LibreOffice keeps for it.
inline QByteArray odsRow(const QByteArray& label, const QByteArray& cell) {
    return "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" + label +
           "</text:p></table:table-cell>" + cell + "</table:table-row>";
}
inline QByteArray odsNumber(const char* value) {
    return QByteArray("<table:table-cell office:value-type=\"float\" office:value=\"") + value +
           "\"><text:p>" + value + "</text:p></table:table-cell>";
}
inline QByteArray odsFormula(const char* text, const char* value) {
    return QByteArray("<table:table-cell table:formula=\"of:=") + text +
           "\" office:value-type=\"float\" office:value=\"" + value + "\"><text:p>" + value +
           "</text:p></table:table-cell>";
}

inline QByteArray pngBase64() {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toBase64();
}

// The word/document.xml of every draft the Word tool keeps in `folder`: the part itself in a
// draft of a library file's changed parts, else read from the draft's whole package.
// The "word/document.xml" one draft file holds (of its parts, or of its whole package); none when
// it holds neither.
inline std::optional<QByteArray> draftDocument(const QString& path) {
    QFile file(path);
    const json draft =
        file.open(QIODevice::ReadOnly) ? json::parse(file.readAll().toStdString(), nullptr, false) : json();
    const auto text = [](const json& object, const char* key) {
        return object.is_object() && object.contains(key) && object[key].is_string()
                   ? QByteArray::fromBase64(QByteArray::fromStdString(object[key].get<std::string>()))
                   : QByteArray();
    };
    // A draft of edits over its base file: the base's part with the edit's bytes in their place.
    if (draft.is_object() && draft.contains("edits") && draft["edits"].contains("word/document.xml")) {
        const json& edit = draft["edits"]["word/document.xml"];
        QFile baseFile(QFileInfo(path).dir().filePath(QString::fromStdString(draft.value("baseFile", std::string()))));
        const json base =
            baseFile.open(QIODevice::ReadOnly) ? json::parse(baseFile.readAll().toStdString(), nullptr, false) : json();
        if (!base.is_object() || !base.contains("parts")) {
            return std::nullopt;
        }
        const QByteArray was = text(base["parts"], "word/document.xml");
        const qint64 at = edit.value("at", qint64{0});
        const qint64 removed = edit.value("remove", qint64{0});
        if (edit.value("base", qint64{-1}) != was.size() || at < 0 || removed < 0 || at + removed > was.size()) {
            return std::nullopt;
        }
        return was.first(at) + text(edit, "base64") + was.sliced(at + removed);
    }
    if (draft.is_object() && draft.contains("parts")) {
        return text(draft["parts"], "word/document.xml");
    }
    if (draft.is_object() && draft.contains("base64")) {
        QTemporaryDir scratch;
        const QString package = scratch.path() + QStringLiteral("/draft.docx");
        writeText(package, text(draft, "base64"));
        return zipParts(package)[QStringLiteral("word/document.xml")];
    }
    return std::nullopt;
}

// The bytes of the file at `path` (none when it cannot be read).
inline QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files of the drafts on disk, by name, as a kill at this moment would leave them: each
// draft, and the base file its edits are over.
inline std::map<QString, QByteArray> draftFiles(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("*.json"), QStringLiteral("*.draft-base")}, QDir::Files)) {
        files[name] = bytesOf(QDir(folder).filePath(name));
    }
    return files;
}

inline QList<QByteArray> draftDocuments(const QString& folder) {
    QList<QByteArray> documents;
    const QDir drafts(folder);
    for (const QString& name : drafts.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        if (const std::optional<QByteArray> document = draftDocument(drafts.filePath(name))) {
            documents.append(*document);
        }
    }
    return documents;
}

// Makes `name` from a flat OpenDocument text in the page's library folder with LibreOffice.
inline QString madeByLibreOffice(Soffice& soffice, const QString& work, const QString& name,
                                 const QByteArray& flat, const QString& filter, const QString& folder) {
    const QString source =
        work + QLatin1Char('/') + QFileInfo(name).completeBaseName() + QStringLiteral(".flat");
    writeText(source, flat);
    QDir().mkpath(folder);
    const QString made = soffice.convert(source, filter, folder);
    EXPECT_TRUE(QFileInfo::exists(made)) << made.toStdString();
    return made;
}

// Every part but `edited` is byte for byte what LibreOffice wrote.
inline void expectUntouchedBut(const std::map<QString, QByteArray>& before,
                               const std::map<QString, QByteArray>& after, const QStringList& edited) {
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(after.count(name)) << name.toStdString() << " went missing";
        if (!edited.contains(name)) {
            EXPECT_EQ(after.at(name), bytes) << name.toStdString() << " changed";
        }
    }
}

// The `index`th element `tag` of an XML text, as written.
inline QByteArray nthElement(const QByteArray& xml, const QByteArray& tag, int index) {
    const QRegularExpression element(QStringLiteral("<%1[ >].*?</%1>").arg(QString::fromLatin1(tag)),
                                     QRegularExpression::DotMatchesEverythingOption);
    auto matches = element.globalMatch(QString::fromUtf8(xml));
    for (int i = 0; matches.hasNext(); ++i) {
        const auto match = matches.next();
        if (i == index) {
            return match.captured().toUtf8();
        }
    }
    return {};
}

// `from` written again as `to` with `member` holding `bytes` (and named `newName`, when given),
// every other member as it was; Python's zipfile writes it, taking names exactly as given.
inline void rewritePackage(const QString& from, const QString& to, const QString& member,
                           const QByteArray& bytes, const QString& newName = {}) {
    const char* script = R"(
import sys, zipfile
source, target, member, replacement, renamed = sys.argv[1:6]
data = open(replacement, "rb").read()
with zipfile.ZipFile(source) as old, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as new:
    for info in old.infolist():
        content = data if info.filename == member else old.read(info.filename)
        name = renamed if info.filename == member and renamed else info.filename
        new.writestr(zipfile.ZipInfo(name), content, zipfile.ZIP_DEFLATED)
)";
    QTemporaryDir scratch;
    const QString replacement = scratch.path() + QStringLiteral("/member");
    writeText(replacement, bytes);
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), from, to, member, replacement, newName});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

}  // namespace brimvale::office_test
