#include "foundation/controls/file_dialog_language.h"

#include "core/user_defaults.h"
#include "foundation/controls/accessible_combo_box.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localized_data_size.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// What the dialog's detail list shows in a cell.
QString shown(const QModelIndex& index) {
    return index.data(Qt::DisplayRole).toString();
}

// The row of `name` in the dialog's detail list, once the folder is read.
QModelIndex rowOf(QTreeView& list, const QString& name) {
    QModelIndex found;
    waitUntil([&] {
        const QModelIndex root = list.rootIndex();
        for (int row = 0; list.model() != nullptr && row < list.model()->rowCount(root); ++row) {
            const QModelIndex index = list.model()->index(row, 0, root);
            if (index.data().toString() == name) {
                found = index;
                return true;
            }
        }
        return false;
    });
    return found;
}

// In the Chinese app on an English desktop the file list reads in Chinese: a folder's kind, a
// file's size and the dates of change in the app language's words and format, the dates whole in
// their column; a change of language rewrites them.
TEST(FileDialogLanguage, TheFileListWritesKindsSizesAndDatesInTheAppLanguage) {
    const testing::TemporaryHome home;
    const FileDialogLanguage language;  // as the application makes it
    UserDefaults::standard().setString(QStringLiteral("app.language"), QStringLiteral("zh-Hans"));
    AppLanguageModel tables;
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("Reports"));
    testing::writeFile(folder.filePath(QStringLiteral("budget.csv")), QByteArray(2500, 'x'));

    QFileDialog dialog(nullptr, QStringLiteral("Open"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    const QModelIndex reports = rowOf(*list, QStringLiteral("Reports"));
    const QModelIndex budget = rowOf(*list, QStringLiteral("budget.csv"));
    ASSERT_TRUE(reports.isValid() && budget.isValid());
    const QDateTime changed = QFileInfo(folder.filePath(QStringLiteral("Reports"))).lastModified();

    EXPECT_EQ(shown(reports.siblingAtColumn(2)), QStringLiteral("文件夹"));
    EXPECT_EQ(shown(budget.siblingAtColumn(1)), localizedDataSize(2500));
    EXPECT_EQ(shown(reports.siblingAtColumn(3)),
              QLocale(QStringLiteral("zh-Hans")).toString(changed, QLocale::ShortFormat));
    // The column is as wide as its dates: nothing is cut in the middle.
    const auto dateWidth = [&] {
        return list->fontMetrics().horizontalAdvance(shown(reports.siblingAtColumn(3)));
    };
    EXPECT_GT(list->header()->sectionSize(3), dateWidth());

    tables.setLanguage(AppLanguage::english);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(reports.siblingAtColumn(2)), QStringLiteral("Folder"));
    EXPECT_EQ(shown(reports.siblingAtColumn(3)),
              QLocale(QStringLiteral("en")).toString(changed, QLocale::ShortFormat));
    EXPECT_TRUE(waitUntil([&] { return list->header()->sectionSize(3) > dateWidth(); }))
        << list->header()->sectionSize(3) << " for " << dateWidth();
}

// The detail list's date column ends inside the list, whole, at the size the dialog opens with and
// at a narrower one, in both languages: the name column takes what room is left, not the date's.
TEST(FileDialogLanguage, TheDateColumnEndsInsideTheListAndTheNameTakesTheRest) {
    const testing::TemporaryHome home;
    const FileDialogLanguage language;
    AppLanguageModel tables;
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("Quarterly reports of the northern region"));
    testing::writeFile(folder.filePath(QStringLiteral("budget.csv")), QByteArray(2500, 'x'));
    for (const AppLanguage shownIn : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        SCOPED_TRACE(AppLanguage(shownIn).rawValue().toStdString());
        tables.setLanguage(shownIn);
        QFileDialog dialog(nullptr, QStringLiteral("Open"), folder.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        const QModelIndex reports = rowOf(*list, QStringLiteral("Quarterly reports of the northern region"));
        ASSERT_TRUE(reports.isValid());
        for (const int width : {dialog.width(), 560}) {
            dialog.resize(width, dialog.height());
            QHeaderView* header = list->header();
            const auto dateEnd = [&] { return header->sectionViewportPosition(3) + header->sectionSize(3); };
            const int date = list->fontMetrics().horizontalAdvance(shown(reports.siblingAtColumn(3)));
            EXPECT_TRUE(waitUntil([&] {
                return dateEnd() <= list->viewport()->width() && header->sectionSize(3) > date;
            })) << "at " << width << ": the date column ends at " << dateEnd() << " of "
                << list->viewport()->width() << ", " << header->sectionSize(3) << " wide for " << date;
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << "at " << width;
            EXPECT_GT(header->sectionSize(0), header->sectionSize(3)) << "at " << width << ": the name has the room";
            testing::keepScreenshot(dialog.grab().toImage(),
                                    QStringLiteral("file-dialog-%1-%2").arg(AppLanguage(shownIn).rawValue()).arg(width));
        }
    }
    tables.setLanguage(AppLanguage::english);
}

// A reader hears the dialog's folder and file type choosers by the labels beside them, not by
// the folder or the filter they show, in the app language and again after a live change of it.
TEST(FileDialogLanguage, TheChoosersAreHeardByTheirLabels) {
    const testing::TemporaryHome home;
    const FileDialogLanguage language;
    readComboBoxesByTheirNames();
    AppLanguageModel tables;
    QTemporaryDir folder;
    QFileDialog dialog(nullptr, QStringLiteral("Open"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({QStringLiteral("JSON (*.json)"), QStringLiteral("All files (*)")});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const struct {
        const char* chooser;
        const char* label;
    } choosers[] = {{"lookInCombo", "lookInLabel"}, {"fileTypeCombo", "fileTypeLabel"}};
    QString heard[2];
    int turn = 0;
    for (const AppLanguage shownIn : {AppLanguage::simplifiedChinese, AppLanguage::english}) {
        tables.setLanguage(shownIn);
        QCoreApplication::processEvents();
        for (const auto& c : choosers) {
            SCOPED_TRACE(std::string(c.chooser) + " in " + AppLanguage(shownIn).rawValue().toStdString());
            auto* box = dialog.findChild<QComboBox*>(QString::fromLatin1(c.chooser));
            auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(c.label));
            ASSERT_TRUE(box != nullptr && label != nullptr);
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->text(QAccessible::Name).toStdString(), label->text().toStdString());
            EXPECT_NE(read->text(QAccessible::Name).toStdString(), box->currentText().toStdString());
            if (box->objectName() == u"lookInCombo") {
                heard[turn] = read->text(QAccessible::Name);
            }
        }
        ++turn;
    }
    // The name is the label's words in each language, not one kept from the first.
    EXPECT_NE(heard[0], heard[1]);
}

}  // namespace
}  // namespace brimvale
