#include "foundation/localization/file_error_sentence.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/file_error.h"
#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace brimvale {
namespace {

// Core's file failures as real calls raise them, said in each app language: the English ones as
// core says them or in our words, the Chinese ones with no English word but the path and, for a
// cause we do not name, the system's words.
TEST(FileErrorSentence, SaysCoresFileFailuresInTheAppLanguage) {
    testing::TemporaryHome home;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/occupied")));
    const QString large = dir.filePath(QStringLiteral("large.json"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, 'x'));
    file.close();
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* english;
        const char* chinese;
        QString path;
    };
    const Case cases[] = {
        {"folder in the file's place", [&] { AtomicFile::write(folder, "{}"); },
         "The file “%1” could not be written: a folder has its name.", "无法写入文件“%1”：已有同名的文件夹。", folder},
        {"not a regular file", [&] { readFile(folder, 1024); }, "The file “%1” is not a regular file.",
         "文件“%1”不是普通文件。", folder},
        {"too large", [&] { readFile(large, 16); }, "The file “%1” is larger than 16 bytes.",
         "文件“%1”大于 16 字节。", large},
    };
    for (const Case& c : cases) {
        std::optional<FileError> raised;
        try {
            c.fail();
        } catch (const FileError& error) {
            raised = error;
        }
        ASSERT_TRUE(raised) << c.name;
        for (const char* language : {"en", "zh-Hans"}) {
            UserDefaults::standard().setString("app.language", QString::fromLatin1(language));
            const bool english = QByteArray(language) == "en";
            const QString expected = QString::fromUtf8(english ? c.english : c.chinese).arg(c.path);
            EXPECT_EQ(fileErrorSentence(*raised), expected) << c.name << " " << language;
            // Kept as text alone, the sentence still reads in the app's language.
            if (raised->code() == 0) {
                EXPECT_EQ(fileErrorSentence(raised->message()), expected) << c.name << " " << language;
            }
        }
    }
    // Without its errno a failed write keeps the system's words, inside our sentence.
    UserDefaults::standard().setString("app.language", QStringLiteral("zh-Hans"));
    const FileError lost = FileError::forErrno(QStringLiteral("The file"), folder, QStringLiteral("could not be written"), EISDIR);
    const QString shown = fileErrorSentence(lost.message());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("无法写入文件"))) << shown.toStdString();
    // A folder that could not be made where a file stands.
    try {
        ensureFolder(large + QStringLiteral("/sub"));
        ADD_FAILURE() << "a folder was made inside a file";
    } catch (const FileError& error) {
        EXPECT_TRUE(fileErrorSentence(error).startsWith(QStringLiteral("无法创建文件夹“%1”（").arg(large + QStringLiteral("/sub"))))
            << fileErrorSentence(error).toStdString();
    }
    // Any other failure keeps its own words.
    EXPECT_EQ(fileErrorSentence(QStringLiteral("The folder is gone.")), QStringLiteral("The folder is gone."));
    UserDefaults::standard().remove("app.language");
}

// A read the system refused says why in our words, in each language; a cause we do not name
// keeps the system's words inside our sentence. (Root reads any file, so the refusals are made
// from their errno here; the reader's window test reads real missing files and folders.)
TEST(FileErrorSentence, SaysWhyAReadWasRefused) {
    testing::TemporaryHome home;
    const QString path = QStringLiteral("/data/plan.pdf");
    const struct {
        int code;
        const char* english;
        const char* chinese;
    } cases[] = {
        {ENOENT, "The file “/data/plan.pdf” could not be read: it does not exist.",
         "无法读取文件“/data/plan.pdf”：该文件不存在。"},
        {ENOTDIR, "The file “/data/plan.pdf” could not be read: it does not exist.",
         "无法读取文件“/data/plan.pdf”：该文件不存在。"},
        {EACCES, "The file “/data/plan.pdf” could not be read: Brimvale is not allowed to read it.",
         "无法读取文件“/data/plan.pdf”：Brimvale 无权读取它。"},
        {EPERM, "The file “/data/plan.pdf” could not be read: Brimvale is not allowed to read it.",
         "无法读取文件“/data/plan.pdf”：Brimvale 无权读取它。"},
        {EISDIR, "The file “/data/plan.pdf” could not be read: it is a folder.",
         "无法读取文件“/data/plan.pdf”：它是一个文件夹。"},
        {EIO, "The file “/data/plan.pdf” could not be read: the disk reported an error.",
         "无法读取文件“/data/plan.pdf”：磁盘报告了错误。"},
        {ELOOP, "The file “/data/plan.pdf” could not be read (Too many levels of symbolic links).",
         "无法读取文件“/data/plan.pdf”（Too many levels of symbolic links）。"},
    };
    for (const auto& c : cases) {
        const FileError raised = FileError::forErrno(QStringLiteral("The file"), path,
                                                     QStringLiteral("could not be read"), c.code);
        for (const char* language : {"en", "zh-Hans"}) {
            UserDefaults::standard().setString("app.language", QString::fromLatin1(language));
            const QString expected = QString::fromUtf8(QByteArray(language) == "en" ? c.english : c.chinese);
            EXPECT_EQ(fileErrorSentence(raised), expected) << c.code << " " << language;
            EXPECT_EQ(fileNotReadSentence(path, c.code), expected) << c.code << " " << language;
        }
    }
    UserDefaults::standard().remove("app.language");
}

}  // namespace
}  // namespace brimvale
