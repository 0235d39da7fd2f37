/*
 * Pins down which names the vault may create, which it must accept because the item already
 * exists, and how overlong or conflicting names are rewritten. The checks answer by throwing
 * NoteDiskError, while the NoteFileIO helpers return strings, compared whole or by beginning and
 * end where the middle varies.
 */
#include "notes/vault/note_names.h"

#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_file_io.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(NoteNames, NewNamesRefuseWhatAnotherSystemCouldNotStore) {
    // Device names are refused in either case and with an extension, so LPT1.md fails like aux.
    // U+2028 is a line separator and U+200E an invisible direction mark.
    const QString refused[] = {
        QStringLiteral("aux"),         QStringLiteral("LPT1.md"),     QStringLiteral("con"),
        QStringLiteral("NUL.md"),      QStringLiteral("com1.txt"),    QStringLiteral("name."),
        QStringLiteral("name "),       QStringLiteral("a:b.md"),      QStringLiteral("a*b.md"),
        QStringLiteral("a\\b.md"),     QString::fromUtf16(u"a\u2028b"), QStringLiteral("a\r\nb"),
        QString::fromUtf16(u"a\u200Eb"), QStringLiteral(""),          QStringLiteral(".hidden"),
        QStringLiteral("a/b"),         QString(QStringLiteral("a") + QChar(u'\0')),
    };
    for (const QString& name : refused) {
        EXPECT_THROW(NoteNames::checkNew(name), NoteDiskError) << name.toStdString();
    }
    // A device name must match the whole part before the extension, so auxiliary and console pass;
    // com0 lies outside com1 to com9.
    const QString accepted[] = {QStringLiteral("auxiliary.md"), QStringLiteral("console.md"), QStringLiteral("com0"),
                                QString::fromUtf16(u"Caf\u00e9 notes.md"), QStringLiteral("a.b.markdown")};
    for (const QString& name : accepted) {
        EXPECT_NO_THROW(NoteNames::checkNew(name)) << name.toStdString();
    }
}

TEST(NoteNames, ExistingNamesOnlyRefuseEmptyHiddenSlashAndNul) {
    EXPECT_NO_THROW(NoteNames::checkExisting(QStringLiteral("aux")));
    EXPECT_NO_THROW(NoteNames::checkExisting(QStringLiteral("ends with dot.")));
    EXPECT_THROW(NoteNames::checkExisting(QStringLiteral(".git")), NoteDiskError);
}

TEST(NoteNames, FittedNamesKeepTheExtensionAndWholeCharacters) {
    struct Case {
        QString name;
        int limit;
        QString expected;
    };
    // The limit counts UTF-8 bytes. With 8 for abcdef.md, the extension and the ellipsis take 3
    // each and leave 2 for ab, or for a single é. With 10, .markdown and the ellipsis would need
    // 12, so the name becomes Note.
    const Case cases[] = {
        {QStringLiteral("abcdef.md"), 9, QStringLiteral("abcdef.md")},
        {QStringLiteral("abcdef.md"), 8, QString::fromUtf16(u"ab\u2026.md")},
        {QString::fromUtf16(u"\u00e9\u00e9\u00e9.md"), 8, QString::fromUtf16(u"\u00e9\u2026.md")},
        {QStringLiteral("abcdef"), 5, QString::fromUtf16(u"ab\u2026")},
        {QStringLiteral("abcdef.markdown"), 10, QStringLiteral("Note")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteFileIO::fittedFileName(c.name, c.limit), c.expected) << c.name.toStdString();
    }
}

TEST(NoteNames, ConflictCopiesFollowTheNotesExtensionAndFallBackToNote) {
    const QString markdown = NoteFileIO::conflictCopyUrl(QStringLiteral("/v"), QStringLiteral("Plan.MarkDown"));
    EXPECT_TRUE(markdown.startsWith(QStringLiteral("/v/Plan (conflict "))) << markdown.toStdString();
    EXPECT_TRUE(markdown.endsWith(QStringLiteral(").markdown")));
    EXPECT_TRUE(NoteFileIO::conflictCopyUrl(QStringLiteral("/v"), QStringLiteral("Plan.txt")).endsWith(QStringLiteral(").md")));
    EXPECT_EQ(NoteFileIO::noteBaseName(QStringLiteral(".md")), QStringLiteral("Note"));
    // A base name of 190 characters is kept whole; at 191 it is replaced by Note, not shortened.
    EXPECT_EQ(NoteFileIO::noteBaseName(QString(191, QLatin1Char('x')) + QStringLiteral(".md")), QStringLiteral("Note"));
    EXPECT_EQ(NoteFileIO::noteBaseName(QString(190, QLatin1Char('x')) + QStringLiteral(".md")), QString(190, QLatin1Char('x')));
    // Equal arguments must still give different names, so that repeated conflicts do not meet at
    // one path.
    EXPECT_NE(NoteFileIO::conflictCopyUrl(QStringLiteral("/v"), QStringLiteral("a.md")),
              NoteFileIO::conflictCopyUrl(QStringLiteral("/v"), QStringLiteral("a.md")));
}

}  // namespace
}  // namespace brimvale
