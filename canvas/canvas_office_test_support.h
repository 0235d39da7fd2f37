#pragma once

// What the office pages' tests share: LibreOffice to make and read files, and a page on screen.

#include "canvas/canvas_web_tool_host.h"
#include "core/run_sync.h"
#include "platform/files/freedesktop_trash.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <map>

namespace brimvale::office_test {

using nlohmann::json;

// LibreOffice without a window, with a profile of its own so that runs never share one.
class Soffice {
public:
    Soffice() : profile_(QStringLiteral("file://") + work_.path() + QStringLiteral("/profile")) {}

    // Converts `file` to `filter` into `folder`; returns the new file.
    QString convert(const QString& file, const QString& filter, const QString& folder) {
        QProcess process;
        process.start(QStringLiteral("soffice"),
                      {QStringLiteral("-env:UserInstallation=") + profile_, QStringLiteral("--headless"),
                       QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), folder, file});
        EXPECT_TRUE(process.waitForFinished(180000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QString extension = filter.section(QLatin1Char(':'), 0, 0);
        return folder + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QLatin1Char('.') + extension;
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
        host.evaluateScript(QStringLiteral("window.BV?.consumeExternalFiles?.()"));
    }
    // With BRIMVALE_SCREENSHOTS set, the page as it stands is saved there as `name`.png, and once
    // more in Simplified Chinese as `name`-zh-Hans.png, for a person to look at.
    void screenshots(const QString& name) {
        const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS");
        if (folder.isEmpty()) {
            return;
        }
        const auto shoot = [&](const QString& file) {
            QTest::qWait(500);
            host.webView()->grab().save(folder + QLatin1Char('/') + file);
        };
        shoot(name + QStringLiteral(".png"));
        host.setLanguage(QStringLiteral("zh-Hans"));
        shoot(name + QStringLiteral("-zh-Hans.png"));
        host.setLanguage(QStringLiteral("en"));
    }
    QString status() {
        return QString::fromStdString(evaluate(QStringLiteral("BV.state().status")).get<std::string>());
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
        return json::parse(runSync(host.bridge().evaluate(expression)).toStdString());
    }
    json open(const QString& name) {
        evaluate(QStringLiteral("BV.openLibraryFile('%1').then(() => true)").arg(name));
        EXPECT_EQ(evaluate(QStringLiteral("BV.state().lastError")), nullptr);
        return evaluate(QStringLiteral("BV.state().editor"));
    }
    json save() { return evaluate(QStringLiteral("BV.save().then(() => BV.state().current)")); }

    testing::TemporaryHome home;
    FakePasteboard pasteboard;
    // What the page's open and save panels answer.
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
    R"(xmlns:dc="http://purl.org/dc/elements/1.1/" )"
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

inline QByteArray pngBase64() {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toBase64();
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
