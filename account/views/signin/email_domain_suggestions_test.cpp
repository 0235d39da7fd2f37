/*
 * Checks the address rule, the domain completions and the joining of a picked domain with tables
 * of cases. The loops use expectations that do not stop at the first failure, so one run reports
 * all the rows that break. The length rows come in pairs around each limit, so a limit moved by
 * one shows up.
 */
#include "account/views/signin/email_domain_suggestions.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The result is exactly `count` characters long, which the length rows rely on.
QString repeated(char c, int count) {
    return QString(count, QLatin1Char(c));
}

TEST(EmailAddressCheck, AcceptsAndRefusesAddressesByTheirParts) {
    struct Case {
        QString text;
        bool valid;
        const char* why;
    };
    // Labels of the full 63 characters fill the long address without breaking the label rule. One
    // more "e" makes the last label 62, still allowed, so only the total length can refuse that
    // row.
    const QString label63 = repeated('d', 63);
    // 64 + 1 + 63 + 1 + 63 + 1 + 61 = 254 characters.
    const QString longest = repeated('a', 64) + "@" + label63 + "." + label63 + "." + repeated('e', 61);
    const Case cases[] = {
        {" \t ada@example.com\n", true, "white space and line breaks around it"},
        {"Ada.Lovelace@Example.COM", true, "upper case in both parts"},
        {longest, true, "254 characters"},
        {longest + "e", false, "255 characters"},
        {repeated('a', 64) + "@example.com", true, "a local part of 64"},
        {repeated('a', 65) + "@example.com", false, "a local part of 65"},
        {".ada@example.com", false, "local part begins with a dot"},
        {"ada.@example.com", false, "local part ends with a dot"},
        {"a..da@example.com", false, "two dots in a row"},
        {"a.d.a@example.com", true, "single inner dots"},
        {"ada+tag!#$%&'*/=?^_`{|}~-@example.com", true, "the allowed punctuation"},
        {"ada@localhost", false, "a domain without a dot"},
        {"ada@.example.com", false, "leading dot in the domain"},
        {"ada@example.com.", false, "trailing dot in the domain"},
        {"ada@example..com", false, "doubled dot in the domain"},
        {"ada@-example.com", false, "label begins with a hyphen"},
        {"ada@example-.com", false, "label ends with a hyphen"},
        {"ada@ex-ample.123", true, "inner hyphen and a label of digits"},
        {"ada@" + label63 + ".com", true, "a label of 63"},
        {"ada@" + repeated('d', 64) + ".com", false, "a label of 64"},
        {"adé@example.com", false, "a letter outside ASCII in the local part"},
        {"ada@exämple.com", false, "a letter outside ASCII in the domain"},
        {"a da@example.com", false, "a space inside"},
        {"ada@ex@ample.com", false, "a second @"},
        {"@example.com", false, "empty local part"},
        {"", false, "empty"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidEmailAddress(c.text), c.valid) << c.why;
    }
}

TEST(EmailDomainSuggestions, OffersListedDomainsThatBeginWithTheTypedPart) {
    const QStringList all = commonEmailDomains();
    // The first row below expects the list itself and would not notice a domain added or lost;
    // this fixed size does.
    ASSERT_EQ(all.size(), 16);
    struct Case {
        QString text;
        QStringList expected;
        const char* why;
    };
    // The typed part is lower-cased before it is compared, so "G" finds gmail.com and gmx.com.
    // Results keep the list's order and are not sorted: "1" gives 163.com before 126.com.
    const Case cases[] = {
        {"ada@", all, "nothing after @ offers the whole list"},
        {"  ada@G", {"gmail.com", "gmx.com"}, "one upper-case letter, list order"},
        {"ada@1", {"163.com", "126.com"}, "digits"},
        {"ada@out", {"outlook.com"}, "a longer beginning"},
        {"ada@gmail.com", {}, "a complete listed domain"},
        {"ada@GMAIL.COM", {}, "a complete listed domain in upper case"},
        {"ada@gmail.co", {"gmail.com"}, "one letter short"},
        {"ada@example", {}, "a domain no listed one begins with"},
        {"ada", {}, "no @"},
        {"ada@@", {}, "two @"},
        {"a@b@", {}, "two @ in other places"},
        {".ada@", {}, "an invalid local part"},
        {"@", {}, "an empty local part"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(emailDomainSuggestions(c.text), c.expected) << c.why;
    }
}

TEST(EmailDomainSuggestions, APickedDomainCompletesTheTrimmedLocalPart) {
    struct Case {
        QString text;
        QString expected;
    };
    // What follows the "@" is replaced, not extended: the unfinished "gm" and the complete
    // "gmx.com" both give way to the picked domain.
    const Case cases[] = {
        {"  ada@gm", "ada@gmail.com"},
        {"ada@", "ada@gmail.com"},
        {"ada", "ada@gmail.com"},
        {"ada@gmx.com", "ada@gmail.com"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(applyEmailDomainSuggestion(c.text, "gmail.com"), c.expected) << c.text.toStdString();
        // After a pick the address ends in a complete listed domain, so nothing more is offered.
        EXPECT_TRUE(emailDomainSuggestions(c.expected).isEmpty());
    }
}

}  // namespace
}  // namespace brimvale
