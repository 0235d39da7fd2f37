#include "foundation/controls/language_change.h"

#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localizer.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using testing::waitUntil;

// A plain dialog, its title and button said where it is made, as a sheet is: they read in the
// language of the moment from the start, follow each live switch of the app language, and a
// dialog gone hears of no switch.
TEST(SayNowAndOnLanguageChange, APlainDialogsTitleAndButtonFollowTheAppLanguage) {
    testing::TemporaryHome home;
    AppLanguageModel language;
    language.setLanguage(AppLanguage::english);
    int said = 0;
    auto sheet = std::make_unique<QDialog>();
    auto* done = new QPushButton(sheet.get());
    new QVBoxLayout(sheet.get());
    sheet->layout()->addWidget(done);
    QDialog* shown = sheet.get();
    sayNowAndOnLanguageChange(*sheet, [shown, done, &said] {
        ++said;
        shown->setWindowTitle(Localizer::tr("Transfers"));
        done->setText(Localizer::tr("Done"));
    });
    EXPECT_EQ(said, 1) << "not said at once";
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Transfers"));
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));

    struct Case {
        AppLanguage::Value language;
        const char* title;
        const char* button;
    };
    const Case cases[] = {
        {AppLanguage::simplifiedChinese, "传输", "完成"},
        {AppLanguage::english, "Transfers", "Done"},
        {AppLanguage::traditionalChinese, "傳輸", "完成"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        language.setLanguage(c.language);
        EXPECT_TRUE(waitUntil([&] {
            return sheet->windowTitle() == QString::fromUtf8(c.title) &&
                   done->text() == QString::fromUtf8(c.button);
        })) << sheet->windowTitle().toStdString()
            << " / " << done->text().toStdString();
    }

    sheet.reset();
    const int before = said;
    language.setLanguage(AppLanguage::english);
    // The switch's notices are posted: all of them delivered now.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(said, before) << "a dialog gone was said again";
}

}  // namespace
}  // namespace brimvale
