#pragma once

#include "foundation/localization/localized_format.h"

#include <QString>

#include <concepts>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace brimvale {

// A text a model keeps for a page to show later: a key of the "Localizable" tables with the values
// of its specifiers, said in the app language of the moment it is read (text()), so that a page
// made anew or told of a change of language says it in the new language, where a text looked up
// when it was kept would stay in the old one. Values may be kept texts themselves ("the left
// edge"). Words that are no key (a peer's, a tool's, a file's name) are kept as they are.
//
//   status_ = LocalizedText::tr("Pairing with %@…", peer.name);
//   label->setText(status_.text());
//
// As with Localizer::tr, the key must be a literal right inside the call for the string
// extraction to find it; keys kept elsewhere are marked with QT_TRANSLATE_NOOP and kept with
// lookedUp. Any thread.
class LocalizedText {
#ifdef BRIMVALE_STRING_EXTRACTION
    // Never compiled: it tells the string extraction which table the calls of this class fill.
    Q_DECLARE_TR_FUNCTIONS(Localizable)
#endif

public:
    // One value of a kept text: a text as it is or an integer (what Localizer::tr takes), or a
    // kept text said in turn.
    class Value {
    public:
        template <typename Argument>
        requires std::constructible_from<LocalizedArgument, const Argument&> Value(const Argument& argument)
            : value_(LocalizedArgument(argument)) {}
        Value(LocalizedText text) : value_(std::make_shared<const LocalizedText>(std::move(text))) {}

        LocalizedArgument said(bool english = false) const;
        bool operator==(const Value& other) const;

    private:
        std::variant<LocalizedArgument, std::shared_ptr<const LocalizedText>> value_;
    };

    // Nothing to say: text() is empty.
    LocalizedText() = default;

    template <typename... Values>
    static LocalizedText tr(const char* key, const Values&... values) {
        return LocalizedText(QString::fromUtf8(key), std::nullopt, {Value(values)...});
    }
    // A text that shows a count, in the plural form the language uses for it (see
    // Localizer::count); the key is marked where it is written with QT_TRANSLATE_N_NOOP.
    template <typename... Values>
    static LocalizedText count(const char* key, qint64 count, const Values&... more) {
        return LocalizedText(QString::fromUtf8(key), count, {Value(count), Value(more)...});
    }
    // A key known only at run time (from a table of marked keys, or an English text a peer or a
    // lower layer wrote), with the values of its specifiers.
    static LocalizedText lookedUp(QString key, std::vector<Value> values = {});
    // Words said as they are, in every language.
    static LocalizedText verbatim(QString words);
    // An English sentence written where no table is at hand (by another computer, or by a layer
    // below this one), said as localizedPeerText says it: a filled-in template of
    // peerTextTemplates() with its value, any other sentence as its key's text. english() gives
    // it as it was written.
    static LocalizedText written(QString sentence);
    // Texts said one after the other, `separator` between them (sentences of one notice).
    static LocalizedText joined(std::vector<Value> parts, QString separator);

    // The text in the app language of this moment.
    QString text() const;
    // The text in English, whatever the app language: for logs, and for code that tells texts
    // apart by their English words.
    QString english() const;
    bool isEmpty() const {
        return key_.isEmpty() && !separator_;
    }

    bool operator==(const LocalizedText& other) const;

private:
    LocalizedText(QString key, std::optional<qint64> count, std::vector<Value> values, bool verbatim = false);
    QString said(bool english) const;

    QString key_;
    // The count whose plural form is looked up, for a counted text.
    std::optional<qint64> count_;
    bool verbatim_ = false;
    bool written_ = false;
    // For joined texts: the values are the parts, and the key is unused.
    std::optional<QString> separator_;
    std::vector<Value> values_;
};

}  // namespace brimvale
