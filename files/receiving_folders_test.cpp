/*
 * Tests how user-added folders join the shared roots and when access to them is refused. The
 * fixture makes three real folders, because LocalFolderAccess needs a folder on disk whose
 * identity it can remember. One test uses the standard coordinator with a folder swapped for a
 * link, and another uses a fake that refuses everything.
 */
#include "files/receiving_folders.h"

#include "link/wire/tolm_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A coordinator that refuses, as another system's coordinator may.
class RefusingCoordinator : public FolderCoordinator {
public:
    // Returns false without calling the body, which the interface defines as a refusal.
    bool read(const LocalFolderAccess&, const std::function<void(const QString&)>&) override { return false; }
    bool write(const LocalFolderAccess&, const std::function<void(const QString&)>&) override {
        return false;
    }
};

class ReceivingFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Brimvale", "Added", "Other"}) {
            QDir(dir_.path()).mkpath(QString::fromLatin1(name));
        }
    }
    QString at(const char* name) const { return dir_.path() + QLatin1Char('/') + QString::fromLatin1(name); }

    QTemporaryDir dir_;
};

TEST_F(ReceivingFoldersTest, OnlyValidNewAliasesWithAccessJoinTheRoots) {
    FileReceivingFolders folders(SharedRoots{{QStringLiteral("Brimvale"), at("Brimvale")}});
    const auto added = LocalFolderAccess::open(at("Added"));
    const auto other = LocalFolderAccess::open(at("Other"));
    // Expected outcome by entry: "Brimvale" loses to the base root, ".hidden" is hidden, "CON" is
    // a reserved device name on Windows, 241 letters are too long, and "NoAccess" has no folder to
    // offer. "Work" is given twice, so the second entry wins and the alias leads to "Other".
    folders.setFolders({{QStringLiteral("Brimvale"), added},
                        {QStringLiteral(".hidden"), added},
                        {QStringLiteral("CON"), added},
                        {QString(241, QLatin1Char('a')), added},
                        {QStringLiteral("NoAccess"), nullptr},
                        {QStringLiteral("Work"), added},
                        {QStringLiteral("Work"), other}});
    const SharedRoots expected = {{QStringLiteral("Brimvale"), at("Brimvale")},
                                  {QStringLiteral("Work"), at("Other")}};
    EXPECT_EQ(folders.roots(), expected);
}

TEST_F(ReceivingFoldersTest, AFolderReplacedSinceItWasAddedIsNotWrittenInto) {
    FileReceivingFolders folders(SharedRoots{{QStringLiteral("Brimvale"), at("Brimvale")}});
    folders.setFolders({{QStringLiteral("Work"), LocalFolderAccess::open(at("Added"))}});
    bool ran = false;
    // "Work/sub" does not exist: the first component alone picks the added folder, and nothing
    // below it is resolved here.
    folders.withReceivingAccess(QStringLiteral("Work/sub"), [&](const SharedRoots& roots) {
        ran = roots.at(QStringLiteral("Work")) == at("Added");
    });
    EXPECT_TRUE(ran);

    // The same path, now a link to another folder.
    ASSERT_TRUE(QDir(dir_.path()).rename(QStringLiteral("Added"), QStringLiteral("Moved")));
    // The rename kept the original folder's inode under "Moved", so the old path now leads to
    // something other than what was added.
    ASSERT_TRUE(QFile::link(at("Other"), at("Added")));
    try {
        folders.withReceivingAccess(QStringLiteral("Work"),
                                    [](const SharedRoots&) { ADD_FAILURE() << "ran"; });
        // Reached only if no exception came, so a silent pass is reported as well.
        ADD_FAILURE() << "no refusal";
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Could not write to the folder. Check its access in Files."));
    }
    // Steps outside user-added folders run directly.
    folders.withReceivingAccess(std::nullopt, [&](const SharedRoots& roots) { EXPECT_EQ(roots.size(), 2u); });
}

TEST_F(ReceivingFoldersTest, ARefusingCoordinatorStopsReadsAndWritesWithTheirSentences) {
    FileReceivingFolders folders(SharedRoots{}, std::make_shared<RefusingCoordinator>());
    folders.setFolders({{QStringLiteral("Work"), LocalFolderAccess::open(at("Added"))}});
    // Only TolmError is caught here; another exception would leave the helper and fail the test.
    const auto sentence = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const TolmError& error) {
            return error.message();
        }
        return QString();
    };
    // Listing goes through the coordinator's read and receiving through its write, and each has
    // its own sentence.
    EXPECT_EQ(sentence([&] { folders.listFolder(QStringLiteral("Work")); }),
              QStringLiteral("Could not access the folder. Add it again to restore access."));
    EXPECT_EQ(
        sentence([&] { folders.withReceivingAccess(QStringLiteral("Work"), [](const SharedRoots&) {}); }),
        QStringLiteral("Could not write to the folder. Check its access in Files."));
    // A missing path gets the same refusal as a file or a link.
    EXPECT_EQ(sentence([&] { LocalFolderAccess::open(at("Brimvale") + QStringLiteral("/missing")); }),
              QStringLiteral("Choose a folder, not a file or link."));
}

}  // namespace
}  // namespace brimvale
