/*
 * Runs the package check on real ZIP archives, which zipOf() has python3 write, so the tests need
 * python3 with its standard library. refusalOf() turns the exception into a value: a kind, or
 * nothing when the archive passed. One test goes through a table of archives, one sets the limit
 * below and above what two members unpack to, and one compares the sentences.
 */
#include "canvas/office_package_check.h"

#include "canvas/nested_entities_fixture.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace brimvale {
namespace {

using nlohmann::json;

struct Member {
    QString name;
    QByteArray bytes;
    // The uncompressed size the archive states, when it is to lie about it.
    std::optional<int> statedSize;
};

// A ZIP archive of `members` as Python's zipfile writes it (deflated), names exactly as given.
QByteArray zipOf(const std::vector<Member>& members) {
    json list = json::array();
    for (const Member& member : members) {
        // Base64 carries arbitrary bytes through JSON, whose strings must be valid UTF-8.
        json entry = {{"name", member.name.toStdString()}, {"base64", member.bytes.toBase64().toStdString()}};
        if (member.statedSize) {
            entry["stated"] = *member.statedSize;
        }
        list.push_back(entry);
    }
    // The raw string hands escapes such as \x03 to Python unread. The uncompressed size stands at
    // byte 22 of a local header and at byte 24 of a central directory entry, as four little-endian
    // bytes. The search for member `index` makes index + 1 passes, so the second member gets the
    // second signature; this holds as long as no packed data contains one.
    const char* script = R"(
import base64, io, json, struct, sys, zipfile
members = json.load(sys.stdin)
out = io.BytesIO()
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
    for member in members:
        archive.writestr(zipfile.ZipInfo(member["name"]), base64.b64decode(member["base64"]), zipfile.ZIP_DEFLATED)
data = bytearray(out.getvalue())
# A stated size that lies: the local header's and the central directory's.
for index, member in enumerate(members):
    if "stated" not in member:
        continue
    for signature, offset in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
        at = -1
        for _ in range(index + 1):
            at = data.index(signature, at + 1)
        struct.pack_into("<I", data, at + offset, member["stated"])
sys.stdout.buffer.write(bytes(data))
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    python.write(QByteArray::fromStdString(list.dump()));
    // json.load reads to the end of its input: without this the script would wait until the time
    // limit.
    python.closeWriteChannel();
    // ASSERT macros need a function that returns void, so a failure here is only noted and the
    // output, perhaps empty, still goes back.
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

const QByteArray kTypes =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
const QByteArray kDocument =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p/>"
    "</w:body></w:document>";
QByteArray laughs() {
    return office_test::nestedEntitiesPrologue() + "<w:document>&lol9;</w:document>";
}

// Copies the code units in the machine's own byte order, which the FF FE mark matches on a
// little-endian machine; each unit is two bytes.
QByteArray utf16(const QByteArray& utf8) {
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

std::optional<OfficePackageError::Kind> refusalOf(const QByteArray& bytes,
                                                  qint64 limit = kMaxUnpackedOfficeBytes) {
    try {
        checkOfficePackage(bytes, limit);
        return std::nullopt;
    } catch (const OfficePackageError& error) {
        return error.kind();
    }
}

TEST(OfficePackageCheck, RefusesWhatAPageMustNotParseAndPassesTheRest) {
    using Kind = OfficePackageError::Kind;
    // Puts a sound member before the one under test, so the check has to get past the first to
    // find anything.
    const auto package = [](const QString& name, const QByteArray& bytes) {
        return zipOf({{QStringLiteral("[Content_Types].xml"), kTypes}, {name, bytes}});
    };
    // The 70000 characters outrun the 65536 bytes the check keeps, so the declaration is never
    // seen: the refusal comes from the unfinished comment.
    const QByteArray longComment =
        "<?xml version=\"1.0\"?><!--" + QByteArray(70000, 'x') + "--><!DOCTYPE a><a/>";
    // The last two cases reach Kind::damaged in different ways: a member that states 10 bytes and
    // holds 100000, and a valid signature followed by bytes that are no header.
    const struct {
        QByteArray bytes;
        std::optional<Kind> refused;
        const char* why;
    } cases[] = {
        {package(QStringLiteral("word/document.xml"), kDocument), std::nullopt, "a plain document"},
        {package(QStringLiteral("word/a..b.xml"), kDocument), std::nullopt, "dots inside a name"},
        {package(QStringLiteral("word/document.xml"), "<a><![CDATA[<!DOCTYPE x>]]></a>"), std::nullopt,
         "a declaration's text inside an element"},
        {package(QStringLiteral("word/media/image1.png"),
                 QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(500, '\1')),
         std::nullopt, "a picture"},
        {"plain text, no archive", std::nullopt, "bytes that are no archive, left to the page"},
        {package(QStringLiteral("word/document.xml"), laughs()), Kind::documentType, "nested entities"},
        {package(QStringLiteral("word/document.xml"),
                 "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c -->\n<?pi x?>"
                 "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>"),
         Kind::documentType, "after a mark, a declaration, a comment and an instruction"},
        {package(QStringLiteral("customXml/item1.xml"), "<!doctype a><a/>"), Kind::documentType,
         "in lower case"},
        {package(QStringLiteral("word/styles.xml"), utf16(laughs())), Kind::documentType, "in UTF-16"},
        {package(QStringLiteral("word/document.xml"), longComment), Kind::documentType,
         "behind a long comment"},
        {package(QStringLiteral("../evil.xml"), kDocument), Kind::outsideNames, "a step up"},
        {package(QStringLiteral("word/../../evil.xml"), kDocument), Kind::outsideNames,
         "steps up inside a name"},
        {package(QStringLiteral("/etc/evil.xml"), kDocument), Kind::outsideNames, "an absolute name"},
        {package(QStringLiteral("C:evil.xml"), kDocument), Kind::outsideNames, "a drive"},
        {package(QStringLiteral("word\\..\\..\\evil.xml"), kDocument), Kind::outsideNames, "backslashes"},
        {zipOf({{QStringLiteral("word/document.xml"), QByteArray(100000, ' '), 10}}), Kind::damaged,
         "more than it says"},
        {QByteArray("PK\x03\x04", 4) + QByteArray(300, '\x7f'), Kind::damaged, "a broken archive"},
    };
    for (const auto& c : cases) {
        // Empty bytes do not start like an archive and would pass the check, so a script that
        // wrote nothing could look like a good result.
        ASSERT_FALSE(c.bytes.isEmpty()) << c.why;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(refusalOf(c.bytes), c.refused) << c.why;
        EXPECT_LT(timer.elapsed(), 1000) << c.why;
    }
}

TEST(OfficePackageCheck, StopsAtWhatAWholePackageMayUnpackTo) {
    // Two members of 3 MiB unpack to 6 MiB from under 100000 bytes. A limit of 5 MiB lets the
    // first through and stops in the second, which shows that the count runs across members; 7 MiB
    // lets both pass.
    const QByteArray zeros(3 * 1024 * 1024, '\0');
    const QByteArray bomb = zipOf({{QStringLiteral("a.bin"), zeros}, {QStringLiteral("b.bin"), zeros}});
    ASSERT_LT(bomb.size(), 100000);
    EXPECT_EQ(refusalOf(bomb, 5 * 1024 * 1024), OfficePackageError::Kind::tooLarge);
    EXPECT_EQ(refusalOf(bomb, 7 * 1024 * 1024), std::nullopt);
}

TEST(OfficePackageCheck, SaysWhyInASentence) {
    // Holds while Localizer::tr answers in English.
    EXPECT_EQ(
        OfficePackageError(OfficePackageError::Kind::documentType).message(),
        QStringLiteral("This file was not opened: it declares an XML document type, which office documents "
                       "never do."));
    EXPECT_EQ(OfficePackageError(OfficePackageError::Kind::outsideNames).message(),
              QStringLiteral("This file was not opened: it holds parts whose names lead outside of it."));
}

}  // namespace
}  // namespace brimvale
