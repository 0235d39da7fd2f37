/*
 * Checks how folders the user adds are refused, named, listed, removed and restored, partly
 * through the window's own buttons and partly on the model alone. The fixture lays out a temporary
 * tree, and models made by makeModel() share one defaults_ file, so a second model stands for the
 * next run. Restoring and listing finish later than the call that starts them, so the tests wait
 * for the loading flags before they read a result.
 */
#include "files/window/file_transfer_model.h"
#include "files/window/file_transfer_view.h"
#include "files/window/file_window_strips.h"
#include "files/window/local_folder_store.h"

#include "core/data_folder.h"
#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using testing::waitUntil;

// The window's added folders over a model that keeps them in the user defaults of the test.
class FileAddedFoldersTest : public ::testing::Test {
protected:
    // Two folders are called Projects and one is called Brimvale like the shared root, so names
    // clash while paths differ. Only elsewhere/Projects holds a file, which tells the two apart
    // once they are listed.
    FileAddedFoldersTest() : defaults_(dir_.filePath(QStringLiteral("Brimvale.conf"))) {
        QDir(dir_.path()).mkpath(QStringLiteral("Brimvale"));
        QDir(dir_.path()).mkpath(QStringLiteral("elsewhere/Projects"));
        QDir(dir_.path()).mkpath(QStringLiteral("other/Projects"));
        QDir(dir_.path()).mkpath(QStringLiteral("other/Brimvale"));
        testing::writeFile(path(QStringLiteral("elsewhere/Projects/plan.txt")), "plan");
        testing::writeFile(path(QStringLiteral("elsewhere/file.txt")), "file");
        // The link leads to a real folder, so a refusal of it is about the link and not about its
        // target.
        QFile::link(path(QStringLiteral("elsewhere/Projects")), path(QStringLiteral("elsewhere/link")));
    }

    QString path(const QString& relative) const { return dir_.filePath(relative); }

    std::unique_ptr<FileTransferModel> makeModel() {
        FileTransferModel::Options options;
        options.roots = SharedRoots{{QStringLiteral("Brimvale"), path(QStringLiteral("Brimvale"))}};
        options.destination = path(QStringLiteral("Brimvale"));
        options.engine.tick = false;
        // The model works on the fixture's object through this pointer, so defaults_ has to
        // outlive the models; they are locals of the tests and go first.
        options.settings = &defaults_;
        return std::make_unique<FileTransferModel>(options);
    }

    // The model's folders once restored: alias, and whether it is usable.
    static std::vector<std::pair<QString, bool>> restored(FileTransferModel& model) {
        // A timeout is recorded as a failure, but the folders are still returned as they stand, so
        // the caller's comparison reports too.
        model.restoreFolders();
        EXPECT_TRUE(waitUntil([&] { return !model.loadingFolders(); }));
        std::vector<std::pair<QString, bool>> folders;
        for (const LocalFileFolder& folder : model.localFolders()) {
            folders.emplace_back(folder.alias, folder.access != nullptr);
        }
        return folders;
    }

    // Gives the names in the order the chips are found, and the callers compare them in that order
    // without sorting.
    static QStringList chipNames(QWidget& view) {
        QStringList names;
        for (auto* chip : view.findChildren<QWidget*>(QStringLiteral("fileAddedFolder"))) {
            names << chip->findChild<QLabel*>()->text();
        }
        return names;
    }

    // Must stay above defaults_: members are built in the order they are declared, and the path
    // for defaults_ comes from dir_.
    QTemporaryDir dir_;
    UserDefaults defaults_;
};

TEST_F(FileAddedFoldersTest, FoldersAreAddedWithTheChooserKeptBetweenRunsAndRemoved) {
    auto model = makeModel();
    FileTransferView view(*model, true);
    view.resize(800, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The test does not call restoreFolders() here, so this passes only if the model or the window
    // starts the restore without it.
    ASSERT_TRUE(waitUntil([&] { return model->restoredFolders() && !model->loadingFolders(); }));
    auto* control = view.findChild<FileAddedFolders*>(QStringLiteral("fileAddedFolders"));
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible());
    QStringList answers;
    // Stands in for the folder dialog: each click on the button takes the next answer, and an
    // empty string means the user cancelled.
    control->chooseFolder = [&answers] { return answers.isEmpty() ? QString() : answers.takeFirst(); };
    auto* add = control->findChild<QPushButton*>(QStringLiteral("fileAddFolder"));

    struct Case {
        const char* name;
        QString chosen;
        std::optional<QString> error;  // the banner's sentence; none: added
    };
    // The order matters, because all cases add to one model. "Projects" has to be taken before the
    // second Projects can become "Projects 2", and the repeated folder comes with a trailing slash
    // to show that the spelling of the path does not make it a new one.
    const Case cases[] = {
        {"a folder", path(QStringLiteral("elsewhere/Projects")), std::nullopt},
        {"a file", path(QStringLiteral("elsewhere/file.txt")), QStringLiteral("Choose a folder, not a file or link.")},
        {"a link to a folder", path(QStringLiteral("elsewhere/link")),
         QStringLiteral("Choose a folder, not a file or link.")},
        {"a folder that is not there", path(QStringLiteral("elsewhere/gone")),
         QStringLiteral("Choose a folder, not a file or link.")},
        {"the same folder again", path(QStringLiteral("elsewhere/Projects/")), std::nullopt},
        {"another of the same name", path(QStringLiteral("other/Projects")), std::nullopt},
        {"one named as a shared folder", path(QStringLiteral("other/Brimvale")), std::nullopt},
        {"cancelled", QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers = {c.chosen};
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(view.error(), c.error);
        // Closing the banner, by its own button, lets the next case start without the last
        // sentence.
        if (view.error()) {
            QTest::mouseClick(view.findChild<QToolButton*>(QStringLiteral("fileErrorClose")), Qt::LeftButton);
        }
    }
    // Five cases end without an error but only three chips appear: the repeated folder and the
    // cancelled choice add none.
    EXPECT_EQ(chipNames(view), (QStringList{QStringLiteral("Projects"), QStringLiteral("Projects 2"),
                                            QStringLiteral("Brimvale 2")}));
    // The local side's roots offer them beside the shared folder.
    model->local().browse(QString());
    // The path is checked along with the flag, so the listing of some other folder cannot pass for
    // the roots.
    ASSERT_TRUE(waitUntil([&] { return !model->local().loading() && model->local().path().isEmpty(); }));
    QStringList roots;
    for (const RemoteFileEntry& entry : model->local().entries()) {
        roots << entry.name;
    }
    // Sorted because the order of the roots is not what is being tested.
    roots.sort();
    EXPECT_EQ(roots, (QStringList{QStringLiteral("Brimvale"), QStringLiteral("Brimvale 2"), QStringLiteral("Projects"),
                                  QStringLiteral("Projects 2")}));
    // Browsing goes by alias, not by a path on disk. Finding plan.txt shows that "Projects" still
    // leads to elsewhere/Projects, as the other one is empty.
    model->local().browse(QStringLiteral("Projects"));
    ASSERT_TRUE(waitUntil([&] { return !model->local().loading() && model->local().path() == QStringLiteral("Projects"); }));
    ASSERT_EQ(model->local().entries().size(), 1u);
    EXPECT_EQ(model->local().entries().front().name, QStringLiteral("plan.txt"));

    // Takes a picture only when the variable names a folder; the checks do not depend on it.
    const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS");
    if (!shots.isEmpty()) {
        view.grab().save(QDir(shots).filePath(QStringLiteral("file-window-added-folders.png")));
    }

    // Removed with its chip's button: gone from the window and from what is kept.
    for (auto* remove : view.findChildren<QToolButton*>(QStringLiteral("fileRemoveFolder"))) {
        // The spoken name tells the buttons apart. The loop stops after the click, since removing
        // a chip may delete buttons the list still points to.
        if (remove->accessibleName() == QStringLiteral("Remove Projects 2")) {
            QTest::mouseClick(remove, Qt::LeftButton);
            break;
        }
    }
    // "Brimvale 2" keeps its alias: names are not counted anew when another folder goes.
    EXPECT_EQ(chipNames(view), (QStringList{QStringLiteral("Projects"), QStringLiteral("Brimvale 2")}));

    // The next run restores them.
    auto next = makeModel();
    // The first model is still alive here, so the list must have been stored when it changed and
    // not when the model was destroyed.
    EXPECT_EQ(restored(*next), (std::vector<std::pair<QString, bool>>{{QStringLiteral("Projects"), true},
                                                                      {QStringLiteral("Brimvale 2"), true}}));
}

// A folder replaced since it was added is kept in the list with the sentence and no access, so
// nothing is written into a folder the user never chose; a damaged list restores nothing and is
// left as it was.
TEST_F(FileAddedFoldersTest, AReplacedFolderRestoresWithoutAccessAndADamagedListRestoresNothing) {
    {
        // The block ends this model before its folder is swapped, so what follows rests on the
        // stored list alone.
        auto model = makeModel();
        model->addLocalFolder(path(QStringLiteral("elsewhere/Projects")));
        model->addLocalFolder(path(QStringLiteral("other/Projects")));
    }
    // Another folder in its place (the first kept aside, so the new one cannot reuse its inode).
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("elsewhere/Projects")), path(QStringLiteral("elsewhere/Old"))));
    // The old path exists again and is a folder, so a check of the path alone would accept it.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("elsewhere/Projects"))));

    auto model = makeModel();
    EXPECT_EQ(restored(*model), (std::vector<std::pair<QString, bool>>{{QStringLiteral("Projects"), false},
                                                                       {QStringLiteral("Projects 2"), true}}));
    EXPECT_EQ(model->localFolders().front().error,
              QStringLiteral("Access unavailable. Add this folder again in Files."));
    model->local().browse(QStringLiteral("Projects"));
    // Only the flag is awaited, since this browse is expected to end in an error and not at the
    // path.
    ASSERT_TRUE(waitUntil([&] { return !model->local().loading(); }));
    EXPECT_TRUE(model->local().error().has_value()) << "the replaced folder is not offered";
    // Kept as stored, so restoring again says the same.
    EXPECT_EQ(restored(*makeModel()).front(), std::make_pair(QStringLiteral("Projects"), false));

    // This is well-formed JSON and a list, so what is rejected is an entry's content and not the
    // syntax.
    const QByteArray damaged = R"([{"alias":"Projects","originalPath":"/tmp"}])";
    defaults_.setData(QString::fromLatin1(LocalFolderStore::kKey), damaged);
    EXPECT_TRUE(restored(*makeModel()).empty());
    // Comparing the bytes catches a restore that writes an empty or tidied list back.
    EXPECT_EQ(defaults_.dataValue(QString::fromLatin1(LocalFolderStore::kKey)), damaged);
}


// The application's own data folder, and any folder inside it, is refused as a shared folder with
// a sentence that says why; a folder that holds it may be added, and its listing leaves the
// application's data out.
TEST_F(FileAddedFoldersTest, TheAppsOwnDataFolderIsRefusedAsASharedFolder) {
    // Comes before dataFolder() is called, so that the path is worked out with the temporary home
    // in place.
    const testing::TemporaryHome home;
    const QString own = dataFolder();
    // Creates the data folder along with the one inside it, so neither can be refused merely for
    // not existing.
    QDir().mkpath(own + QStringLiteral("/Excel"));
    auto model = makeModel();
    for (const QString& folder : {own, own + QStringLiteral("/Excel")}) {
        SCOPED_TRACE(folder.toStdString());
        try {
            model->addLocalFolder(folder);
            // ADD_FAILURE lets the loop go on to the second folder, where FAIL would leave the
            // test.
            ADD_FAILURE() << "added";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("This folder holds Brimvale's own data, which is kept apart from your files. "
                                     "Choose another folder."));
        }
    }
    EXPECT_TRUE(model->localFolders().empty());
    const QString holder = QFileInfo(own).path();
    // An ordinary file beside the data folder proves the listing really worked; without it an
    // empty listing would pass the last check.
    testing::writeFile(holder + QStringLiteral("/journal.txt"), "journal");
    model->addLocalFolder(holder);
    ASSERT_EQ(model->localFolders().size(), 1U);
    const QString alias = model->localFolders().front().alias;
    model->local().browse(alias);
    ASSERT_TRUE(waitUntil([&] { return !model->local().loading() && model->local().path() == alias; }));
    QStringList listed;
    for (const RemoteFileEntry& entry : model->local().entries()) {
        listed << entry.name;
    }
    EXPECT_TRUE(listed.contains(QStringLiteral("journal.txt"))) << listed.join(u',').toStdString();
    EXPECT_FALSE(listed.contains(QFileInfo(own).fileName())) << listed.join(u',').toStdString();
}

}  // namespace
}  // namespace brimvale
