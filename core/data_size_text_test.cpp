/*
 * Compares dataSizeText with the exact text for several locales and counts.
 */
#include "core/data_size_text.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(DataSizeText, SaysOneByteInTheSingular) {
    struct Case {
        QLocale locale;
        qint64 bytes;
        const char* shown;
    };
    // Zero and two keep the plural around the singular case, 1'000 giving "1.0 kB" shows units of
    // 1000 rather than 1024, and the Chinese row shows that the special case stays out of other
    // languages.
    const Case cases[] = {
        {QLocale::c(), 0, "0 bytes"},
        {QLocale::c(), 1, "1 byte"},
        {QLocale::c(), 2, "2 bytes"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 1, "1 byte"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 1'000, "1.0 kB"},
        {QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China), 1, "1 字节"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dataSizeText(c.locale, c.bytes), QString::fromUtf8(c.shown))
            << c.locale.name().toStdString() << " " << c.bytes;
    }
}

}  // namespace
}  // namespace brimvale
