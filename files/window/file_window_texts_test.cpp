/*
 * Checks the window's texts against exact strings, first the plain formatting of sizes, statuses,
 * percents, paths and dates, then sentences in English and Simplified Chinese. The language tests
 * make a temporary home before they touch the language. They then take sentences from the engine's
 * own code where they can, so a change of wording there shows up here as well as a gap in the
 * tables. Several build a text once and read it again after switching the language, because a text
 * already on screen has to follow the switch.
 */
#include "files/window/file_window_texts.h"

#include "core/file_error.h"
#include "core/user_defaults.h"
#include "files/shared_folders.h"
#include "files/transfer_failure.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/peer_texts.h"
#include "link/wire/tolm_error.h"
#include "testing/support/temporary_home.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

namespace brimvale {
namespace {

// The rows sit on both sides of each border: 999 and 1,000 bytes for the first unit, 1,499 and
// 1,500 for rounding, 999,499 and 999,500 for the step from KB to MB. The negative row shows that
// the sign is kept.
TEST(FileWindowTexts, ByteCountsReadAsAFileBrowserWritesThemInEnglish) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1'000, "1 KB"},
        {1'499, "1 KB"},
        {1'500, "2 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},
        {1'000'000, "1 MB"},
        {1'240'000, "1.2 MB"},
        {1'550'000, "1.6 MB"},
        {1'073'741'824, "1.07 GB"},
        {2'000'000'000'000, "2 TB"},
        {-2'000, "-2 KB"},
    };
    for (const auto& c : cases) {
        // The byte count is added to the message, since all rows share this one line.
        EXPECT_EQ(byteCountText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
    }
}

// A size of a few bytes reads in the app language like every other text of the file window.
TEST(FileWindowTexts, ByteCountsReadInTheAppLanguage) {
    testing::TemporaryHome home;
    // Stored directly in the defaults, without a language model, so the test also covers a
    // language that was chosen before.
    UserDefaults::standard().setString("app.language", "zh-Hans");
    EXPECT_EQ(byteCountText(252), QStringLiteral("252 字节"));
    EXPECT_EQ(byteCountText(0), QStringLiteral("零 KB"));
    // Unlike the two above, this text has no translated word in it, so it is the same as in
    // English.
    EXPECT_EQ(byteCountText(1'240'000), QStringLiteral("1.2 MB"));
}

// The last rows are near misses: a lower-case first letter and a trailing space both keep a status
// from matching, so it comes back as it was.
TEST(FileWindowTexts, EngineStatusesGetTheirShortLabelsAndOthersStayAsTheyAre) {
    struct Case {
        QString status;
        QString label;
    };
    const Case cases[] = {
        {QStringLiteral("Sending"), QStringLiteral("Sending")},
        {QStringLiteral("Sending (resumable)"), QStringLiteral("Sending")},
        {QStringLiteral("Receiving (resumable)"), QStringLiteral("Receiving")},
        {QStringLiteral("Receiving"), QStringLiteral("Receiving")},
        {QStringLiteral("Waiting to send"), QStringLiteral("Waiting to transfer")},
        {QStringLiteral("Waiting for the other device\u2026"), QStringLiteral("Waiting to transfer")},
        {QStringLiteral("Canceled by the other device"), QStringLiteral("Canceled")},
        {QStringLiteral("Canceled"), QStringLiteral("Canceled")},
        {QStringLiteral("Completed"), QStringLiteral("Completed")},
        {QStringLiteral("sending"), QStringLiteral("sending")},
        {QStringLiteral("Sending (resumable) "), QStringLiteral("Sending (resumable) ")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transferStatusLabel(c.status), c.label) << c.status.toStdString();
    }
}

// 0 of 0 covers the division by an empty size. 1,999 of 2,000 is 99.95 percent and would read
// "100%" if it were rounded.
TEST(FileWindowTexts, PercentsAreTruncatedAndAnEmptyItemReadsZero) {
    EXPECT_EQ(percentText(0, 0), QStringLiteral("0%"));
    EXPECT_EQ(percentText(1'500, 2'000), QStringLiteral("75%"));
    EXPECT_EQ(percentText(1'999, 2'000), QStringLiteral("99%"));
    EXPECT_EQ(percentText(2'000, 2'000), QStringLiteral("100%"));
}

// The first path has a doubled and a trailing slash, and neither leaves an empty part. A lone
// slash has no parts at all, so the result is empty.
TEST(FileWindowTexts, PathsDropEmptyPartsWhenJoined) {
    EXPECT_EQ(joinedPathText(QStringLiteral("Documents/a//b/"), QStringLiteral(" / ")),
              QStringLiteral("Documents / a / b"));
    EXPECT_EQ(joinedPathText(QStringLiteral("/"), QStringLiteral(" / ")), QString());
}

TEST(FileWindowTexts, DatesNameTheMonthDayAndTimeWithTheDayHalf) {
    // Made in local time, and the function converts back to local time, so the expected text holds
    // in whatever zone the test runs. 14:07 has to come out as 2:07 PM.
    const QDateTime local(QDate(2024, 3, 5), QTime(14, 7));
    EXPECT_EQ(modifiedDateText(static_cast<double>(local.toSecsSinceEpoch()), QLocale(QLocale::English)),
              QStringLiteral("Mar 5, 2:07 PM"));
}

// The sentence a step of the engine failed with.
QString refusal(const std::function<void()>& step) {
    // Catches the engine's own error type; another exception would escape and fail the test. When
    // nothing is thrown, the placeholder text shows up in the comparison, which makes the missing
    // refusal easy to spot.
    try {
        step();
    } catch (const Error& error) {
        return error.message();
    }
    return QStringLiteral("(no failure)");
}

// The engine writes its sentences in English, and some go to the other computer as they are; the
// window says each in the app's language, the values (a path, the system's reason) as they came,
// never read as a format.
TEST(FileWindowTexts, TheEnginesSentencesAreSaidInTheAppLanguage) {
    testing::TemporaryHome home;
    QTemporaryDir shared;
    ASSERT_TRUE(QDir(shared.path()).mkpath(QStringLiteral("Documents")));
    // The root's name is the first part of a shared path, so "Documents/huge.bin" resolves into
    // the temporary folder and "Elsewhere/a.txt" matches no root.
    const SharedRoots roots{{QStringLiteral("Documents"), shared.filePath(QStringLiteral("Documents"))}};
    QFile huge(shared.filePath(QStringLiteral("Documents/huge.bin")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over is the smallest size that has to be refused.
    ASSERT_TRUE(huge.resize(kMaxSentFileBytes + 1));  // sparse: no disk spent
    huge.close();
    // This path goes into the file error, but the expected sentences name the item or the transfer
    // instead. A sentence that let the staging path through would fail the comparison.
    const QString staging = shared.filePath(QStringLiteral(".incoming-v2/ab12/cd34.part"));
    // Wraps a system error the way a failed read or write is reported. The result carries two
    // sentences, one for the other device and one for this computer, and each row picks the one it
    // checks.
    const auto failed = [&](int code, const QString& item, bool writing) {
        return TransferFailure::of(FileError::forErrno(QStringLiteral("The file"), staging,
                                                       QStringLiteral("could not be written"), code),
                                   item, writing);
    };
    // The sentence is a function, so it runs inside the loop, where the trace names the row.
    struct Case {
        const char* what;
        std::function<QString()> sentence;
        QString english;
        QString chinese;
    };
    // A full disk and a used-up quota both read as no space left, without the system's reason,
    // while an input/output error keeps it in brackets. An empty item name reads as "the
    // transfer". The name with "%2" and "%1" would come out garbled if it were filled in first and
    // then treated as a format.
    const Case cases[] = {
        {"a path outside the shared folders",
         [&] { return refusal([&] { resolveSharedPath(QStringLiteral("Elsewhere/a.txt"), roots, false); }); },
         QStringLiteral("Only shared folders are accessible."), QStringLiteral("只能访问共享文件夹。")},
        {"a file over the limit, chosen to send",
         [&] {
             return refusal([&] {
                 SendableCount count;
                 validateSendableItem(resolveSharedItem(QStringLiteral("Documents/huge.bin"), roots, false),
                                      0, count);
             });
         },
         QStringLiteral("Each file must be no larger than 2 GB."), QStringLiteral("每个文件不能超过 2 GB。")},
        {"the peer's disk full, for an item",
         [&] { return failed(ENOSPC, QStringLiteral("Big/film.bin"), true).forPeer; },
         QStringLiteral("The other device has no space left for \"Big/film.bin\"."),
         QStringLiteral("另一台设备没有足够的空间存放“Big/film.bin”。")},
        {"the peer could not save an item whose name looks like a format",
         [&] { return failed(EIO, QStringLiteral("Sale/100%2 off %1.txt"), true).forPeer; },
         QStringLiteral("The other device could not save \"Sale/100%2 off %1.txt\" (Input/output error)."),
         QStringLiteral("另一台设备无法保存“Sale/100%2 off %1.txt”（Input/output error）。")},
        {"the peer could not read, for no item", [&] { return failed(EIO, QString(), false).forPeer; },
         QStringLiteral("The other device could not read the transfer (Input/output error)."),
         QStringLiteral("另一台设备无法读取传输的内容（Input/output error）。")},
        {"this computer's disk full, for the transfer", [&] { return failed(EDQUOT, QString(), true).local; },
         QStringLiteral("This computer has no space left for the transfer."),
         QStringLiteral("这台电脑没有足够的空间来完成传输。")},
    };
    AppLanguageModel language;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString sentence = c.sentence();
        // Checked before the translation, because that starts from the English sentence. If the
        // wording changes, this line fails first and points to the cause.
        EXPECT_EQ(sentence.toStdString(), c.english.toStdString()) << "the engine's English changed";
        // Built once per row, before the language is set, and read in both languages below. A text
        // that fixed its language on creation would fail one of the two.
        const LocalizedText shown = LocalizedText::written(sentence);
        language.setLanguage(AppLanguage::simplifiedChinese);
        EXPECT_EQ(shown.text().toStdString(), c.chinese.toStdString());
        // The English form has to stay the same while the app is in Chinese.
        EXPECT_EQ(shown.english().toStdString(), c.english.toStdString());
        language.setLanguage(AppLanguage::english);
        EXPECT_EQ(shown.text().toStdString(), c.english.toStdString());
    }
}

// A file-system step the system refused reads in the app's language: the path as it came (quotes
// and format marks in it never read as a format), the system's reason kept in its brackets. In
// English it stays the engine's sentence, as the other computer gets it.
TEST(FileWindowTexts, TheEnginesFileSystemFailuresAreSaidInTheAppLanguage) {
    testing::TemporaryHome home;
    QTemporaryDir dir;
    // The quotes, brackets and format marks are the same characters the sentence uses around its
    // path and its reason. Finding the end of the path at the first quote or bracket would cut it
    // short.
    const QString path = dir.filePath(QStringLiteral("Q3 \"%2\" (draft) %1.txt"));
    struct Case {
        const char* what;
        const char* failed;
        // Both the sentence and the expected reason are made from this number.
        int code;
        // The Chinese sentence around the path and the reason.
        const char* before;
        const char* between;
        const char* after;
    };
    // The subject and the failed step together choose the translation: "could not be read" appears
    // with a file, a folder and an item, and reads differently in each. "The folder of the file"
    // also begins like "The folder" and must not be taken for it. The rows use different error
    // codes, so the reason has to be carried over from the sentence.
    const Case cases[] = {
        {"The file", "could not be read", EACCES, "无法读取文件“", "”（", "）。"},
        {"The file", "could not be written", ENOSPC, "无法写入文件“", "”（", "）。"},
        {"The file", "could not be removed", EBUSY, "无法移除文件“", "”（", "）。"},
        {"The file", "could not be moved into place", EXDEV, "无法将文件“", "”移到目标位置（", "）。"},
        {"The folder of the file", "could not be synced", EIO, "无法同步文件“", "”所在的文件夹（", "）。"},
        {"The folder", "could not be created", EEXIST, "无法创建文件夹“", "”（", "）。"},
        {"The folder", "could not be read", ENOENT, "无法读取文件夹“", "”（", "）。"},
        {"The folder", "could not be removed", ENOTEMPTY, "无法移除文件夹“", "”（", "）。"},
        {"The item", "could not be deleted", EPERM, "无法删除项目“", "”（", "）。"},
        {"The item", "could not be read", ENOTDIR, "无法读取项目“", "”（", "）。"},
        {"The item", "could not be written", EROFS, "无法写入项目“", "”（", "）。"},
    };
    AppLanguageModel language;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.failed);
        const QString sentence =
            FileError::forErrno(QString::fromUtf8(c.what), path, QString::fromUtf8(c.failed), c.code).message();
        // Asked from the system, not written out, since the wording of these messages differs
        // between platforms.
        const QString reason = QString::fromLocal8Bit(std::strerror(c.code));
        language.setLanguage(AppLanguage::simplifiedChinese);
        // The expected text is put together by plain concatenation, so the format marks in the
        // path can't be changed on this side of the comparison.
        EXPECT_EQ(localizedPeerText(sentence).toStdString(),
                  (QString::fromUtf8(c.before) + path + QString::fromUtf8(c.between) + reason +
                   QString::fromUtf8(c.after))
                      .toStdString());
        // Read while the app is in Chinese, to show that the English form doesn't depend on the
        // current language.
        EXPECT_EQ(LocalizedText::written(sentence).english(), sentence);
        language.setLanguage(AppLanguage::english);
        EXPECT_EQ(localizedPeerText(sentence).toStdString(), sentence.toStdString());
    }

    // A real refusal of the engine's, for an item chosen to send that is not there.
    const QString gone = dir.filePath(QStringLiteral("gone %2 %1.txt"));
    // Stays empty if nothing is thrown, which the assertion below tells apart from a wrong
    // sentence.
    std::optional<QString> refused;
    try {
        SendableCount count;
        // The file was not created, so reading its properties fails with ENOENT. Unlike the rows
        // above, the subject and the step are the engine's own choice here.
        validateSendableItem(gone, 0, count);
    } catch (const FileError& error) {
        refused = error.message();
    }
    // Stops the test before the optional is read, as reading an empty one is undefined.
    ASSERT_TRUE(refused.has_value());
    language.setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(localizedPeerText(*refused).toStdString(),
              (QStringLiteral("无法读取项目“") + gone + QStringLiteral("”（") +
               QString::fromLocal8Bit(std::strerror(ENOENT)) + QStringLiteral("）。"))
                  .toStdString());
    language.setLanguage(AppLanguage::english);
    EXPECT_EQ(localizedPeerText(*refused), *refused);
}

// After a deletion with failures the window says the counts, the first three names with their
// messages and how many more in the app's language; in English it reads as the engine's summary.
// The names and a message no table knows stay as they are.
TEST(FileWindowTexts, ADeletionSummaryIsSaidInTheAppLanguage) {
    testing::TemporaryHome home;
    FileDeletionResult result;
    result.deleted = QStringList{QStringLiteral("gone.txt")};
    // Listed with "b" before "a" to show that the order comes from the map. One name holds "%@",
    // the placeholder of the line it is put into. "Busy for now." is in no table and has to stay
    // in English; the other two messages are translated.
    result.failures = {
        {QStringLiteral("b %@.txt"), QStringLiteral("Only shared folders are accessible.")},
        {QStringLiteral("a.txt"), QStringLiteral("Busy for now.")},
        {QStringLiteral("c.txt"), QStringLiteral("Links and app packages are not supported.")},
        {QStringLiteral("d.txt"), QStringLiteral("Busy for now.")},
        {QStringLiteral("e.txt"), QStringLiteral("Busy for now.")},
    };
    AppLanguageModel language;
    language.setLanguage(AppLanguage::english);
    // Built while the app is in English and read in Chinese further down without being built
    // again.
    const std::optional<LocalizedText> summary = deletionSummaryText(result);
    ASSERT_TRUE(summary.has_value());
    // Compared with the engine's own summary as well as with the literal below, so the two can't
    // drift apart in English.
    EXPECT_EQ(summary->text(), deletionSummary(result));
    // Five failures give five lines: the headline, the names a, b and c, and "And 2 more." for d
    // and e.
    EXPECT_EQ(summary->text().toStdString(),
              "Deleted 1 items. Could not delete 5:\na.txt: Busy for now.\nb %@.txt: Only shared folders are "
              "accessible.\nc.txt: Links and app packages are not supported.\nAnd 2 more.");
    language.setLanguage(AppLanguage::simplifiedChinese);
    // Colons and brackets change with the language too, as they belong to the translated formats,
    // while the names and the unknown message stay as they are.
    EXPECT_EQ(summary->text().toStdString(),
              "已删除 1 个项目。无法删除 5 个：\na.txt：Busy for now.\nb %@.txt：只能访问共享文件夹。\n"
              "c.txt：不支持链接和应用程序包。\n另有 2 个。");
    EXPECT_EQ(summary->english(), deletionSummary(result));

    // Leaves exactly three failures, the border at which all of them are named and the last line
    // disappears.
    result.failures.erase(QStringLiteral("d.txt"));
    result.failures.erase(QStringLiteral("e.txt"));
    EXPECT_EQ(deletionSummaryText(result)->text().toStdString(),
              "已删除 1 个项目。无法删除 3 个：\na.txt：Busy for now.\nb %@.txt：只能访问共享文件夹。\n"
              "c.txt：不支持链接和应用程序包。");
    language.setLanguage(AppLanguage::english);
    EXPECT_EQ(deletionSummaryText(result)->text(), deletionSummary(result));
    // One item was deleted and none failed, so there is nothing to read: a success alone doesn't
    // produce a summary.
    EXPECT_EQ(deletionSummaryText(FileDeletionResult{{QStringLiteral("a.txt")}, {}}), std::nullopt);
}

}  // namespace
}  // namespace brimvale
