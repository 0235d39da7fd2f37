#include "notes/vault/note_names.h"

#include "notes/vault/note_disk_error.h"

#include <QRegularExpression>

namespace brimvale {

namespace {

bool isRefusedCharacter(char32_t c) {
    switch (c) {
        case U'<':
        case U'>':
        case U':':
        case U'"':
        case U'/':
        case U'\\':
        case U'|':
        case U'?':
        case U'*':
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x85:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            break;
    }
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

}  // namespace

void NoteNames::checkExisting(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) ||
        name.contains(QChar(u'\0'))) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
}

bool NoteNames::isValidNew(const QString& name) {
    try {
        checkNew(name);
        return true;
    } catch (const NoteDiskError&) {
        return false;
    }
}

void NoteNames::checkNew(const QString& name) {
    checkExisting(name);
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    for (const char32_t c : name.toUcs4()) {
        if (isRefusedCharacter(c)) {
            throwNoteDisk(NoteDiskError::kInvalid);
        }
    }
    static const QRegularExpression reserved(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\.|$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(name).hasMatch()) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
}

QString NoteNames::folded(const QString& name) {
    // Case is folded on the decomposed form and composed afterwards: lower-casing a composed name
    // can give a letter that then composes with the mark after it ("H" and U+0331 become U+1E96),
    // so a name folded once would differ from the same name folded twice. The loop makes the fold
    // final whatever the tables hold; one round is the rule, a second is seldom needed.
    QString folded = name;
    for (int round = 0; round < 4; ++round) {
        QString next = folded.normalized(QString::NormalizationForm_D)
                           .toCaseFolded()
                           .normalized(QString::NormalizationForm_C);
        if (next == folded) {
            break;
        }
        folded = std::move(next);
    }
    return folded;
}

QString NoteNames::pathExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

QString NoteNames::deletingPathExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

}  // namespace brimvale
