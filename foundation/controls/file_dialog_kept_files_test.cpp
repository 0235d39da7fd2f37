#include "foundation/controls/file_dialog_kept_files.h"

#include "core/user_defaults.h"
#include "foundation/controls/file_dialog_language.h"
#include "foundation/localization/app_language_model.h"
#include "testing/support/file_dialog_file_changes.h"
#include "testing/support/temporary_home.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Delete, F2 and the list's menu's Delete and Rename, tried through the X server on a folder and
// a file, leave both as they were in every kind of file dialog, shown or run with exec(), in
// both languages; where the dialog saves or chooses a folder, New Folder makes a folder named as
// typed. (Qt's dialog deleted the folder with all it held after one Yes, and renamed both.)
TEST(FileDialogKeptFiles, NoFileDialogDeletesRenamesOrMovesWhatItListsAndNewFolderStays) {
    const testing::TemporaryHome home;
    const FileDialogLanguage language;  // as the application makes it
    AppLanguageModel tables;
    struct Case {
        const char* kind;
        QFileDialog::FileMode mode;
        QFileDialog::AcceptMode accept;
        bool foldersOnly;
        QStringList filters;
    };
    const Case cases[] = {
        {"open a file", QFileDialog::ExistingFile, QFileDialog::AcceptOpen, false, {}},
        {"open files of a kind", QFileDialog::ExistingFiles, QFileDialog::AcceptOpen, false,
         {QStringLiteral("JSON (*.json)"), QStringLiteral("All files (*)")}},
        {"save", QFileDialog::AnyFile, QFileDialog::AcceptSave, false, {}},
        {"choose a folder", QFileDialog::Directory, QFileDialog::AcceptOpen, true, {}},
        {"choose a folder or a file", QFileDialog::Directory, QFileDialog::AcceptOpen, false, {}},
    };
    int round = 0;
    for (const AppLanguage shownIn : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        tables.setLanguage(shownIn);
        for (const Case& c : cases) {
            const std::string where = std::string(c.kind) + " in " + AppLanguage(shownIn).rawValue().toStdString();
            const QString folder = home.path() + QStringLiteral("/Documents/round-%1").arg(++round);
            QFileDialog dialog;
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setFileMode(c.mode);
            dialog.setAcceptMode(c.accept);
            dialog.setOption(QFileDialog::ShowDirsOnly, c.foldersOnly);
            if (!c.filters.isEmpty()) {
                dialog.setNameFilters(c.filters);
            }
            dialog.setViewMode(round % 2 == 0 ? QFileDialog::Detail : QFileDialog::List);
            EXPECT_EQ(testing::fileChangesMadeByTheDialogOf([&] { dialog.show(); }, folder).toStdString(), "")
                << where;
        }
        // A dialog of the static functions, run in a loop of its own.
        const QString folder = home.path() + QStringLiteral("/Documents/round-%1").arg(++round);
        EXPECT_EQ(testing::fileChangesMadeByTheDialogOf(
                      [&] {
                          QTimer::singleShot(0, [] {
                              QFileDialog::getOpenFileName(nullptr, QString(), QString(), QString(), nullptr,
                                                           QFileDialog::DontUseNativeDialog);
                          });
                      },
                      folder)
                      .toStdString(),
                  "")
            << "getOpenFileName in " << AppLanguage(shownIn).rawValue().toStdString();
    }
    tables.setLanguage(AppLanguage::english);
}

}  // namespace
}  // namespace brimvale
