/*
 * Chooses access keys for the actions of one menu and keeps what it needs to know as dynamic
 * properties on each QAction, with no table of its own. setMenuText records the plain text and its
 * English key and clears the mark of an earlier assignment, so it has to run before
 * assignMnemonics. That pass first collects the letters already held, then gives the remaining
 * actions free ones and records the text it set. withoutMnemonic goes the other way, from a marked
 * text to the one a reader sees.
 */
#include "app/menus/menu_mnemonics.h"

#include <QAction>
#include <QRegularExpression>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <set>

namespace brimvale {
namespace {

constexpr char kEnglishProperty[] = "brimvaleEnglishText";
constexpr char kHeadingProperty[] = "brimvaleMenuHeading";
// Holds the text before any "&" is doubled. Its presence also tells assignMnemonics that the
// action is one it may change.
constexpr char kShownProperty[] = "brimvaleShownText";
constexpr char kAssignedProperty[] = "brimvaleMnemonicText";  // the text this pass last gave

// The limit of 128 matters: isLetterOrNumber alone also accepts Chinese characters.
bool isAccessLetter(QChar c) {
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// The letter after a single "&", if the text has one.
std::optional<QChar> mnemonicOf(const QString& text) {
    // Stopping one short of the end keeps `index + 1` valid and means a trailing "&" marks
    // nothing.
    for (qsizetype index = 0; index + 1 < text.size(); ++index) {
        if (text[index] != u'&') {
            continue;
        }
        if (text[index + 1] == u'&') {
            // Steps over both halves of an escaped "&", so "&&&F" still yields f while "A && B"
            // yields none.
            ++index;
            continue;
        }
        return text[index + 1].toLower();
    }
    return std::nullopt;
}

// The index of the letter to take: word starts first, then any letter; none when all are taken.
std::optional<qsizetype> choose(const QString& text, const std::set<QChar>& taken) {
    // With s taken, "Split Down" gives index 6, the D. With d taken as well, the second pass gives
    // index 1, the p.
    for (const bool wordStartsOnly : {true, false}) {
        for (qsizetype index = 0; index < text.size(); ++index) {
            const bool wordStart = index == 0 || !text[index - 1].isLetterOrNumber();
            if ((wordStart || !wordStartsOnly) && isAccessLetter(text[index]) &&
                taken.count(text[index].toLower()) == 0) {
                return index;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// The action's current text is passed on as the plain text, so it must not be escaped yet, or its
// "&" would be doubled twice.
void keepWithoutMnemonic(QAction* action) {
    action->setProperty(kHeadingProperty, true);
    setMenuText(action, action->text(), QString());
}

void setMenuText(QAction* action, const QString& shown, const QString& english) {
    QString escaped = shown;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    action->setProperty(kShownProperty, shown);
    action->setProperty(kEnglishProperty, english);
    // An invalid QVariant removes the property. Without this, an action that had found no free
    // letter, and so was marked with its bare text, would be skipped when given that same text
    // again.
    action->setProperty(kAssignedProperty, QVariant());
    action->setText(escaped);
}

QString withoutMnemonic(const QString& text) {
    // Removes the whole "(&F)" at the end, which the loop below would otherwise turn into "(F)".
    // An escaped "(&&)" does not match and stays part of the title.
    static const QRegularExpression appended(QStringLiteral("\\(&[^&]\\)$"));
    QString plain = text;
    plain.remove(appended);
    QString result;
    for (qsizetype index = 0; index < plain.size(); ++index) {
        // Drops the "&" and copies the character after it unexamined, which is how "&&" becomes
        // "&". A lone "&" at the very end is kept.
        if (plain[index] == u'&' && index + 1 < plain.size()) {
            ++index;
        }
        result += plain[index];
    }
    return result;
}

void assignMnemonics(const QList<QAction*>& actions) {
    // Entries whose text came from elsewhere, or that have their key already, keep it.
    const auto pending = [](const QAction* action) {
        return !action->isSeparator() && action->property(kShownProperty).isValid() &&
               action->property(kAssignedProperty).toString() != action->text();
    };
    // Filled from the whole menu before any letter is given out, so an earlier entry cannot take a
    // key that a later one already holds. Letters are stored in lower case, as Alt keys ignore
    // case.
    std::set<QChar> taken;
    for (const QAction* action : actions) {
        if (!pending(action)) {
            if (const auto letter = mnemonicOf(action->text())) {
                taken.insert(*letter);
            }
        }
    }
    for (QAction* action : actions) {
        if (!pending(action)) {
            continue;
        }
        const QString text = action->property(kShownProperty).toString();
        QString escaped = text;
        escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (!action->property(kHeadingProperty).toBool()) {
            // The English key is used only when the text has no usable letter at all. A text whose
            // letters are all taken goes without an access key.
            if (std::any_of(text.begin(), text.end(), isAccessLetter)) {
                if (const auto index = choose(text, taken)) {
                    // For "A & B" with a taken, the index is 4; one "&" precedes it, so the marker
                    // goes in at 5 and gives "A && &B".
                    taken.insert(text[*index].toLower());
                    // Every "&" before the letter became two.
                    escaped.insert(*index + text.left(*index).count(QLatin1Char('&')), QLatin1Char('&'));
                }
            } else {
                const QString english = action->property(kEnglishProperty).toString();
                if (const auto index = choose(english, taken)) {
                    const QChar letter = english[*index].toUpper();
                    taken.insert(letter.toLower());
                    escaped += QStringLiteral("(&") + letter + QLatin1Char(')');
                }
            }
        }
        action->setText(escaped);
        // Recorded even when no letter was found, so another pass over unchanged texts leaves the
        // action as it is.
        action->setProperty(kAssignedProperty, escaped);
    }
}

}  // namespace brimvale
