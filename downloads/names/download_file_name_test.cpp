/*
 * Checks how a download gets its file name from the response header, the addresses and the content
 * type, and how that name is then cleaned, shortened and split. The naming functions are called
 * directly with literal input, so no server or file is involved.
 */
#include "downloads/names/download_file_name.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace DownloadFileName;

QString suggested(const char* disposition, const char* url, const char* response = nullptr,
                  const char* type = nullptr) {
    return suggestedName(disposition ? std::optional<QString>(QString::fromUtf8(disposition)) : std::nullopt,
                         QUrl(QString::fromUtf8(url)),
                         response ? std::optional<QUrl>(QUrl(QString::fromUtf8(response))) : std::nullopt,
                         type ? std::optional<QString>(QString::fromUtf8(type)) : std::nullopt);
}

TEST(DownloadFileName, ContentDispositionForms) {
    struct Case {
        const char* disposition;
        const char* expected;
    };
    // A name declared UTF-8 whose bytes are not UTF-8 is read as Latin-1, so %E9t%E9 gives été,
    // while a broken escape such as %G1 gives way to the plain form. A value without a leading
    // disposition type is ignored and the address supplies file.bin, but ".." ends as download,
    // not file.bin.
    const Case cases[] = {
        {"attachment; filename*=UTF-8''r%C3%A9sum%C3%A9.pdf; filename=fallback.pdf", "résumé.pdf"},
        {"attachment; filename*=UTF-8''%E9t%E9.txt", "été.txt"},
        {"attachment; filename*=UTF-8''bad%G1.txt; filename=plain.txt", "plain.txt"},
        {"attachment; filename=\"say \\\"hi\\\".txt\"", "say _hi_.txt"},
        {"filename=ignored.txt", "file.bin"},
        {"attachment; filename=first.txt; filename=second.txt", "first.txt"},
        {"attachment; filename=\"r\xC3\x83\xC2\xA9sum\xC3\x83\xC2\xA9.pdf\"", "résumé.pdf"},
        {"attachment; filename=\"../../etc/passwd\"", "passwd"},
        {"attachment; filename=\"/etc/shadow\"", "shadow"},
        {"attachment; filename=\"C:\\\\Users\\\\x\\\\notes.txt\"", "notes.txt"},
        {"attachment; filename=\"..\"", "download"},
        {"attachment; filename=\"a%00b.txt\"", "a_b.txt"},
        {"attachment; filename=\"evil\xE2\x80\xAEtxt.exe\"", "evil_txt.exe"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(suggested(c.disposition, "https://host.test/dir/file.bin"), QString::fromUtf8(c.expected))
            << c.disposition;
    }
}

TEST(DownloadFileName, NamesFromAddressesAndContentTypes) {
    // A last path segment with an extension beats one without, whichever address holds it; with no
    // extension in either, the requested address wins.
    EXPECT_EQ(suggested(nullptr, "https://h.test/download?id=7", "https://h.test/files/report.pdf"), "report.pdf");
    EXPECT_EQ(suggested(nullptr, "https://h.test/report.pdf", "https://h.test/blob"), "report.pdf");
    EXPECT_EQ(suggested(nullptr, "https://h.test/first", "https://h.test/second"), "first");
    EXPECT_EQ(suggested(nullptr, "https://files.example.test/"), "files.example.test");
    EXPECT_EQ(suggested(nullptr, "https://h.test/download", nullptr, "text/html; charset=utf-8"), "download.html");
    EXPECT_EQ(suggested(nullptr, "https://h.test/download", nullptr, "application/octet-stream"), "download");
    // Decoded twice: %2520 becomes %20, then a space.
    EXPECT_EQ(suggested(nullptr, "https://h.test/a%2520b.txt"), "a b.txt");
}

TEST(DownloadFileName, SanitizesToTheLastSafePiece) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // Both slash styles separate pieces, and dots, spaces and no-break spaces are trimmed from the
    // ends; a name with nothing but these or underscores gives the fallback. The last row composes
    // e plus U+0301 into one é.
    const Case cases[] = {
        {"../../etc/passwd", "passwd"},
        {"C:\\temp\\notes.txt", "notes.txt"},
        {"...", "fallback"},
        {"___", "fallback"},
        {". hidden. ", "hidden"},
        {"  .    .  .profile", "profile"},
        {"name.\xC2\xA0", "name"},
        {"\xC2\xA0. \xC2\xA0", "fallback"},
        {"a:b*c?.txt", "a_b_c_.txt"},
        {"line\nbreak.txt", "line_break.txt"},
        {"e\xCC\x81t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sanitize(QString::fromUtf8(c.name), QStringLiteral("fallback")), QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST(DownloadFileName, LimitsLengthWholeCharactersAtATime) {
    // 300 bytes in all; 226 for the stem plus 4 for .mp4 make the limit of 230.
    const QString longMp4 = QString(296, u'a') + QStringLiteral(".mp4");
    EXPECT_EQ(limitLength(longMp4), QString(226, u'a') + QStringLiteral(".mp4"));
    // A 25-character extension is too long to be kept, so the cut falls at 230 as if there were
    // none.
    const QString longExtension = QString(274, u'b') + u'.' + QString(25, u'x');
    EXPECT_EQ(limitLength(longExtension), longExtension.left(230));
    // Each character takes 3 bytes, so the 226 left beside .txt hold at most 75 of them, 225
    // bytes.
    const QString wide = QString(200, QChar(0x4E2D)) + QStringLiteral(".txt");
    const QString cut = limitLength(wide);
    EXPECT_LE(cut.toUtf8().size(), 230);
    EXPECT_TRUE(cut.endsWith(QStringLiteral(".txt")));
    EXPECT_EQ(QString::fromUtf8(cut.toUtf8()), cut);  // no character cut in half
}

TEST(DownloadFileName, SplitsStemAndExtension) {
    EXPECT_EQ(splitExtension("Archive.TAR.GZ"), (Split{"Archive", QStringLiteral("TAR.GZ")}));
    // Taking tar.gz here would leave an empty stem, so only gz is split off.
    EXPECT_EQ(splitExtension(".tar.gz"), (Split{".tar", QStringLiteral("gz")}));
    EXPECT_EQ(splitExtension(".profile"), (Split{".profile", std::nullopt}));
    EXPECT_EQ(splitExtension("README"), (Split{"README", std::nullopt}));
    EXPECT_EQ(splitExtension("movie.mp4.part"), (Split{"movie.mp4", QStringLiteral("part")}));
}

}  // namespace
}  // namespace brimvale
