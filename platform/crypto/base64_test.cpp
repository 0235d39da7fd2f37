/*
 * Checks Base64 against known pairs, by round trips and with malformed text, for both alphabets.
 * The two tables of pairs drive encoding and both decode overloads, one taking UTF-16 text and the
 * other bytes. A further table says for each malformed text which of the two decoders must refuse
 * it, since some are valid in one alphabet only. The last test uses a text long enough for block
 * decoding and plants stray characters along it.
 */
#include "platform/crypto/base64.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

struct Encoding {
    QByteArray data;
    QString text;
};

// RFC 4648 section 10, and bytes whose sextets are 62 and 63, where the two alphabets differ.
const Encoding kStandard[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {QByteArray::fromHex("fbffbf"), "+/+/"},
    {QByteArray::fromHex("fbff"), "+/8="},
    {QByteArray::fromHex("00"), "AA=="},
};

// The same data as in kStandard, without "=". The bytes fb ff bf split into the sextets 62, 63,
// 62, 63, so "+/+/" there is "-_-_" here.
const Encoding kUrl[] = {
    {"", ""},
    {"f", "Zg"},
    {"fo", "Zm8"},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg"},
    {"fooba", "Zm9vYmE"},
    {"foobar", "Zm9vYmFy"},
    {QByteArray::fromHex("fbffbf"), "-_-_"},
    {QByteArray::fromHex("fbff"), "-_8"},
    {QByteArray::fromHex("00"), "AA"},
};

TEST(Base64, EncodesAndDecodesTheStandardAlphabet) {
    for (const auto& e : kStandard) {
        EXPECT_EQ(Base64::encode(e.data), e.text);
        // decode() returns an optional, and an empty one equals no value, so a refusal fails here
        // too. For the empty text the result must be an empty array, not std::nullopt.
        EXPECT_EQ(Base64::decode(e.text), e.data) << e.text.toStdString();
        EXPECT_EQ(Base64::decode(e.text.toLatin1()), e.data) << e.text.toStdString();
    }
}

TEST(Base64, EncodesAndDecodesTheUrlAlphabetWithoutPadding) {
    for (const auto& e : kUrl) {
        EXPECT_EQ(Base64::encodeUrl(e.data), e.text);
        EXPECT_EQ(Base64::decodeUrl(e.text), e.data) << e.text.toStdString();
        EXPECT_EQ(Base64::decodeUrl(e.text.toLatin1()), e.data) << e.text.toStdString();
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryLengthRemainder) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    // The remainders by three are 1, 2, 0 and 1, so each kind of last group occurs; only size 256
    // includes the byte 255.
    for (const qsizetype size : {253, 254, 255, 256}) {
        const QByteArray data = all.left(size);
        EXPECT_EQ(Base64::decode(Base64::encode(data)), data) << size;
        EXPECT_EQ(Base64::decodeUrl(Base64::encodeUrl(data)), data) << size;
    }
}

TEST(Base64, StrictDecodingRejectsAnythingTheEncoderWouldNotWrite) {
    // The flags are separate because a text can be wrong for one decoder and right for the other,
    // as "Zg" and "Zg==" are.
    struct Case {
        QString text;
        bool standardRejects;
        bool urlRejects;
        const char* why;
    };
    // The leftover-bit cases sit one step from a valid text. In "Zg==" the "g" is 32 (100000),
    // whose low four bits are zero; "h" is 33 and sets one of them. In "Zm8=" the "8" is 60
    // (111100), with its low two bits zero; "9" is 61. The NUL case passes its length explicitly,
    // as the string would otherwise end before the NUL.
    const Case cases[] = {
        {"Zg", true, false, "padding missing (standard) or absent as it should be (url)"},
        {"Zg=", true, true, "one \"=\" short"},
        {"Zg===", true, true, "one \"=\" too many"},
        {"Zm9v=", true, true, "padding after a full group"},
        {"Zm9v====", true, true, "a group of padding only"},
        {"====", true, true, "padding only"},
        {"Zg==", false, true, "padding, which base64url never writes"},
        {"Zg==Zm9v", true, true, "data after the padding"},
        {"Z===", true, true, "one character in the last group"},
        {"Zm9vY", true, true, "one character in the last group, unpadded"},
        {"=Zm9", true, true, "padding in front"},
        {"Zh==", true, true, "non-zero leftover bits after one byte"},
        {"Zm9=", true, true, "non-zero leftover bits after two bytes"},
        {"Zh", true, true, "non-zero leftover bits, unpadded"},
        {"Zm9v\n", true, true, "trailing line break"},
        {"Zm9v\r\nYmFy", true, true, "line break inside"},
        {" Zm9v", true, true, "leading space"},
        {"Zm 9v", true, true, "space inside"},
        {"Zm9v\t", true, true, "trailing tab"},
        {QString::fromUtf8("Zm9v\0", 5), true, true, "trailing NUL"},
        {"Zm9v!", true, true, "punctuation"},
        {"-_-_", true, false, "url alphabet given to the standard decoder"},
        {"+/+/", false, true, "standard alphabet given to the url decoder"},
        {"Zm9\u00e9", true, true, "Latin-1 letter"},
        {"Zm9\u0141", true, true, "character whose low byte is the letter A"},
        {"Zm9\U0001F600", true, true, "character outside the BMP"},
    };
    for (const auto& c : cases) {
        // Comparing with the negated flag also proves that the valid texts are accepted, so a
        // decoder refusing everything would fail.
        EXPECT_EQ(Base64::decode(c.text).has_value(), !c.standardRejects) << "standard: " << c.why;
        EXPECT_EQ(Base64::decodeUrl(c.text).has_value(), !c.urlRejects) << "url: " << c.why;
        // The byte form can fail for another reason than the text: "Zm9" with the Latin-1 letter
        // is four characters, refused for the letter, but five bytes in UTF-8, refused for the
        // length.
        const QByteArray bytes = c.text.toUtf8();
        EXPECT_EQ(Base64::decode(bytes).has_value(), !c.standardRejects) << "standard, bytes: " << c.why;
        EXPECT_EQ(Base64::decodeUrl(bytes).has_value(), !c.urlRejects) << "url, bytes: " << c.why;
    }
}

// A chunk's text is decoded in blocks of many characters; a character outside the alphabet is
// refused wherever it stands before the last group (where "=" may be padding), and a wide one
// never passes for the ASCII letter in its low byte.
TEST(Base64, RefusesAStrayCharacterAnywhereInALongText) {
    // 300 bytes make 100 full groups, so the 400 characters hold no padding. As 7 is odd, the
    // first 256 values are all different.
    QByteArray data(3 * 100, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i * 7);
    }
    const QString text = Base64::encode(data);
    // "-" is valid in base64url, so it shows that the standard decoder keeps the alphabets apart
    // in long texts too.
    for (const QChar stray : {QChar(u'='), QChar(u'\n'), QChar(u'\u00e9'), QChar(u'\u0141'), QChar(u'-')}) {
        // A step of 7 shares no factor with 32, so the 57 positions reach every place in a
        // 32-character block, and with it every place in a group of four.
        for (qsizetype at = 0; at < text.size() - 4; at += 7) {
            QString changed = text;
            changed[at] = stray;
            EXPECT_FALSE(Base64::decode(changed).has_value()) << at;
            EXPECT_FALSE(Base64::decode(changed.toUtf8()).has_value()) << at;
        }
    }
    // The unchanged text must decode, which pins the refusals above on the stray character alone.
    EXPECT_EQ(Base64::decode(text), data);
    EXPECT_EQ(Base64::decode(Base64::encodeAscii(data)), data);
}

}  // namespace
}  // namespace brimvale
