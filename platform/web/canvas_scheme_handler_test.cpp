/*
 * Checks which addresses resolve to a file and which type each file name gets. The first test
 * fills a temporary folder with empty files and sends addresses through served, which splits them
 * as the handler does; the second needs no files.
 */
#include "platform/web/canvas_scheme_handler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Makes the parent folders, then an empty file, as resolve looks only at name and existence.
// ASSERT_TRUE needs a void function and leaves only this helper, not the calling test.
void putPageFile(const QString& path) {
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Addresses as the web view hands them over: the path with its escapes decoded.
std::optional<QString> served(const QString& folder, const char* address) {
    const QUrl url(QString::fromLatin1(address));
    return CanvasSchemeHandler::resolve(folder, url.host(), url.path(QUrl::FullyDecoded));
}

// Several files exist only to be refused, among them app.json, x.exe, b.WOFF2 and secret.txt, so
// those refusals come from the rules and not from a missing file.
TEST(CanvasSchemeOfficeApps, ServesOnlyFilesBelowTheThreeApps) {
    QTemporaryDir folder;
    for (const char* file : {"/mindmap.html", "/Main-2_x.js", "/app.json", "/office-apps/documents/index.html",
                             "/office-apps/documents/sub/index.html", "/office-apps/spreadsheet/fonts/a.woff2",
                             "/office-apps/spreadsheet/fonts/b.WOFF2", "/office-apps/presentation/.hidden/x.css",
                             "/office-apps/other/index.html", "/office-apps/documents/x.exe", "/secret.txt"}) {
        putPageFile(folder.path() + QString::fromLatin1(file));
    }
    // Each address is paired with the file expected below the folder, or nullptr for a refusal.
    // "%2e%2e/%2e%2e/secret.txt" leads from documents to a file that exists with a listed
    // extension. "%2E%2E/spreadsheet/fonts/a.woff2" ends inside an allowed app, so only the check
    // on single pieces can refuse it. "%5C" decodes to a backslash, and
    // "brimvale-canvas:/mindmap.html" has no host at all.
    const std::pair<const char*, const char*> cases[] = {
        {"brimvale-canvas://app/mindmap.html?lang=en", "/mindmap.html"},
        {"brimvale-canvas://app/Main-2_x.js", "/Main-2_x.js"},
        {"brimvale-canvas://app/index.HTML", nullptr},
        {"brimvale-canvas://app/a.b.js", nullptr},
        {"brimvale-canvas://app/app.json", nullptr},
        {"brimvale-canvas://app/sub/index.html", nullptr},
        {"brimvale-canvas://app/office-apps/documents/sub/index.html", "/office-apps/documents/sub/index.html"},
        {"brimvale-canvas://app/office-apps/spreadsheet/fonts/a.woff2", "/office-apps/spreadsheet/fonts/a.woff2"},
        {"brimvale-canvas://app/office-apps/spreadsheet/fonts/b.WOFF2", nullptr},
        {"brimvale-canvas://app/office-apps/presentation/.hidden/x.css", "/office-apps/presentation/.hidden/x.css"},
        {"brimvale-canvas://app/office-apps/other/index.html", nullptr},
        {"brimvale-canvas://app/office-apps/documents", nullptr},
        {"brimvale-canvas://app/office-apps/documents/", nullptr},
        {"brimvale-canvas://app/office-apps/documents/x.exe", nullptr},
        {"brimvale-canvas://app/office-apps/documents/%2e%2e/%2e%2e/secret.txt", nullptr},
        {"brimvale-canvas://app/office-apps/documents/%2E%2E/spreadsheet/fonts/a.woff2", nullptr},
        {"brimvale-canvas://app/office-apps/documents/./index.html", nullptr},
        {"brimvale-canvas://app/office-apps/documents//index.html", nullptr},
        {"brimvale-canvas://app/office-apps/documents/a%5Cb.html", nullptr},
        {"brimvale-canvas://app/office-apps/documents/missing.html", nullptr},
        {"brimvale-canvas://other/mindmap.html", nullptr},
        {"brimvale-canvas:/mindmap.html", nullptr},
    };
    for (const auto& [address, file] : cases) {
        const auto result = served(folder.path(), address);
        if (file == nullptr) {
            EXPECT_EQ(result, std::nullopt) << address;
        } else {
            // resolve returns a cleaned path, so the expected one is cleaned too.
            EXPECT_EQ(result, QDir::cleanPath(folder.path() + QString::fromLatin1(file))) << address;
        }
    }
}

TEST(CanvasSchemeOfficeApps, TypesComeFromTheTableByExactExtension) {
    // An empty type stands for an unlisted extension: "a.HTML" differs by case, and "html" has no
    // dot.
    const std::pair<const char*, const char*> cases[] = {
        {"a.html", "text/html; charset=utf-8"}, {"a.js", "text/javascript; charset=utf-8"},
        {"a.woff2", "font/woff2"},              {"a.ico", "image/x-icon"},
        {"a.aff", "text/plain"},                {"a.dic", "text/plain"},
        {"a.otf", "font/otf"},                  {"a.HTML", ""},
        {"a.exe", ""},                          {"html", ""},
    };
    for (const auto& [name, type] : cases) {
        // QByteArray equality ignores the difference between null and empty, so "" matches the
        // default-constructed result.
        EXPECT_EQ(CanvasSchemeHandler::contentType(QString::fromLatin1(name)), QByteArray(type)) << name;
    }
}

}  // namespace
}  // namespace brimvale
