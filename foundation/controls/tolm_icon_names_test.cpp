// Every symbol name the pages hand the application's own icon set is one the set draws: a name it
// lacks draws a rounded square in the symbol's place (the Git Files tab's "File information"
// showed one for "doc"). The names are read from the sources, as the pages name them.
#include "foundation/controls/tolm_icon.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <vector>

namespace brimvale {
namespace {

struct NamedSymbol {
    QString file;
    int line = 0;
    QString name;
};

// `source` with its comments blanked out, string and character literals kept, every offset and
// line where it was.
QString withoutComments(const QString& source) {
    QString out = source;
    qsizetype i = 0;
    while (i < out.size()) {
        const QChar c = out[i];
        if (c == u'"' || c == u'\'') {
            // A raw literal holds no comment either; its parentheses end it rather than a quote.
            if (c == u'"' && i > 0 && out[i - 1] == u'R') {
                const qsizetype paren = out.indexOf(u'(', i);
                const QString closing = u')' + out.mid(i + 1, paren - i - 1) + u'"';
                const qsizetype end = out.indexOf(closing, paren);
                i = end < 0 ? out.size() : end + closing.size();
                continue;
            }
            qsizetype end = i + 1;
            while (end < out.size() && out[end] != c && out[end] != u'\n') {
                end += out[end] == u'\\' ? 2 : 1;
            }
            i = end + 1;
        } else if (c == u'/' && i + 1 < out.size() && out[i + 1] == u'/') {
            for (; i < out.size() && out[i] != u'\n'; ++i) {
                out[i] = u' ';
            }
        } else if (c == u'/' && i + 1 < out.size() && out[i + 1] == u'*') {
            const qsizetype end = out.indexOf(u"*/", i + 2);
            const qsizetype stop = end < 0 ? out.size() : end + 2;
            for (; i < stop; ++i) {
                if (out[i] != u'\n') {
                    out[i] = u' ';
                }
            }
        } else {
            ++i;
        }
    }
    return out;
}

QString readSource(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const QRegularExpression kTolmHeader(
    QStringLiteral(R"re(#include "(foundation/controls/tolm_icon|git/views/git_symbol_icon)\.h")re"));
// The tool pages' other icon set, which draws names of its own.
const QRegularExpression kTasksHeader(QStringLiteral(
    R"re(#include "tasks/(symbol_painter|tasks_symbol_view|tasks_button_style|tasks_icon_button)\.h")re"));
const QRegularExpression kInclude(QStringLiteral(R"re(#include "([^"]+)\.h")re"));
const QRegularExpression kSymbolLiteral(QStringLiteral(R"re("([a-z][a-z0-9]*(?:[._][a-z0-9]+)*)")re"));
// Qt's QIcon names the desktop theme's icons, not ours.
const QRegularExpression kSymbolWord(
    QStringLiteral(R"(\b(?!QIcon\b)\w*(?:[Ii]con|[Ss]ymbol|[Uu]navailable)\w*)"));
const QRegularExpression kSymbolFunction(QStringLiteral("[Ss]ymbol"));
// A function's or constructor's name before a parameter named for a symbol.
const QRegularExpression kTakesSymbol(
    QStringLiteral(R"((\w+)\s*\([^;{}()]*\b(?:QString|QStringView|char)\s*[&*]?\s*\w*[Ss]ymbol\w*\s*[,)=])"));
// A function's opening, as the name of the function a `return` is in.
const QRegularExpression kFunctionOpening(
    QStringLiteral(R"((\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:->[^{;]*)?\{)"));
const QRegularExpression kCall(QStringLiteral(R"((\w+)\s*\()"));
const QRegularExpression kReturn(QStringLiteral(R"(\breturn\b)"));
const QSet<QString> kNotFunctions = {QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                     QStringLiteral("switch"), QStringLiteral("catch")};

// Where the statement holding `at` begins: after the last ";", "{" or "}" before it, a brace
// that opens a value ("return {", "= {", "({", ", {") not counting.
qsizetype statementStart(const QString& code, qsizetype at) {
    for (qsizetype i = at - 1; i >= 0; --i) {
        const QChar c = code[i];
        if (c == u';' || c == u'}') {
            return i + 1;
        }
        if (c == u'{') {
            qsizetype before = i - 1;
            while (before >= 0 && code[before].isSpace()) {
                --before;
            }
            const bool value = before >= 0 && (code[before] == u'=' || code[before] == u'(' ||
                                               code[before] == u',' || code.mid(before - 5, 6) == u"return");
            if (!value) {
                return i + 1;
            }
        }
    }
    return 0;
}

// Where each function opens in `code`, with its name, in order.
std::vector<std::pair<qsizetype, QString>> functionOpenings(const QString& code) {
    std::vector<std::pair<qsizetype, QString>> openings;
    for (auto match = kFunctionOpening.globalMatch(code); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (!kNotFunctions.contains(found.captured(1))) {
            openings.emplace_back(found.capturedEnd(), found.captured(1));
        }
    }
    return openings;
}

// The name of the innermost function opened before `at`.
QString enclosingFunction(const std::vector<std::pair<qsizetype, QString>>& openings, qsizetype at) {
    QString name;
    for (const auto& [end, found] : openings) {
        if (end > at) {
            break;
        }
        name = found;
    }
    return name;
}

// The symbol names the pages' sources hand the icon set: literals that look like symbol names
// where a symbol is expected, in the files that draw with the set (those that include its
// headers, those that include a header whose own file does, and the rules files of their folder
// whose header such a file or its header includes), but not in files that also draw with the tool
// pages' set. A literal is
// where a symbol is expected when its statement names an icon, a symbol or an unavailable state
// (`new TolmIcon(...)`, `gitSymbolIcon(...)`, `paneUnavailable(...)`), calls a function that
// takes a symbol (`warning(text, "xmark.octagon", ...)`, `TolmLabel(title, "folder", ...)`), or
// is returned from a function named for a symbol (`entrySymbol`).
std::vector<NamedSymbol> symbolsThePagesName(const QString& root) {
    QHash<QString, QString> sources;  // relative path -> source without comments
    const QStringList skipped = {QStringLiteral("build"), QStringLiteral(".git"), QStringLiteral("testing"),
                                 QStringLiteral("bench"), QStringLiteral("fuzz")};
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        if (skipped.contains(relative.section(u'/', 0, 0)) || relative.endsWith(u"_test.cpp") ||
            relative.endsWith(u"_itest.cpp")) {
            continue;
        }
        sources.insert(relative, withoutComments(readSource(path)));
    }
    // Headers whose own file draws with either set.
    QSet<QString> tolmHeaders;
    QSet<QString> tasksHeaders;
    QSet<QString> takesSymbol;
    for (auto each = sources.constBegin(); each != sources.constEnd(); ++each) {
        const QString stem = each.key().chopped(each.key().endsWith(u".cpp") ? 4 : 2);
        if (kTolmHeader.match(each.value()).hasMatch()) {
            tolmHeaders.insert(stem);
        }
        if (kTasksHeader.match(each.value()).hasMatch()) {
            tasksHeaders.insert(stem);
        }
        if (each.key().endsWith(u".h")) {
            for (auto match = kTakesSymbol.globalMatch(each.value()); match.hasNext();) {
                takesSymbol.insert(match.next().captured(1));
            }
        }
    }
    const auto includesOneOf = [](const QString& code, const QSet<QString>& headers) {
        for (auto match = kInclude.globalMatch(code); match.hasNext();) {
            if (headers.contains(match.next().captured(1))) {
                return true;
            }
        }
        return false;
    };
    QSet<QString> tolmFiles;
    for (auto each = sources.constBegin(); each != sources.constEnd(); ++each) {
        if (!each.key().endsWith(u".cpp")) {
            continue;
        }
        const QString& code = each.value();
        const bool tolm = kTolmHeader.match(code).hasMatch() || includesOneOf(code, tolmHeaders);
        const bool tasks = kTasksHeader.match(code).hasMatch() || includesOneOf(code, tasksHeaders);
        if (tolm && !tasks) {
            tolmFiles.insert(each.key());
        }
    }
    // Rules files: their header is included by a file of their folder that draws with the set, or
    // by its header.
    QSet<QString> rulesFiles;
    for (const QString& file : tolmFiles) {
        const QString folder = file.section(u'/', 0, -2);
        const QString includes = sources.value(file) + sources.value(file.chopped(4) + QStringLiteral(".h"));
        for (auto match = kInclude.globalMatch(includes); match.hasNext();) {
            const QString own = match.next().captured(1) + QStringLiteral(".cpp");
            if (own.section(u'/', 0, -2) == folder && sources.contains(own) && !tolmFiles.contains(own) &&
                !kTasksHeader.match(sources.value(own)).hasMatch() &&
                !includesOneOf(sources.value(own), tasksHeaders)) {
                rulesFiles.insert(own);
            }
        }
    }
    std::vector<NamedSymbol> named;
    for (const QString& file : tolmFiles + rulesFiles) {
        // The icon set itself.
        if (file.startsWith(u"foundation/controls/tolm_")) {
            continue;
        }
        const QString& code = sources.value(file);
        QSet<QString> helpers = takesSymbol;
        for (auto match = kTakesSymbol.globalMatch(code); match.hasNext();) {
            helpers.insert(match.next().captured(1));
        }
        const std::vector<std::pair<qsizetype, QString>> openings = functionOpenings(code);
        for (auto match = kSymbolLiteral.globalMatch(code); match.hasNext();) {
            const QRegularExpressionMatch literal = match.next();
            const qsizetype at = literal.capturedStart();
            const QString statement = code.mid(statementStart(code, at), at - statementStart(code, at));
            bool expected = kSymbolWord.match(statement).hasMatch();
            for (auto call = kCall.globalMatch(statement); !expected && call.hasNext();) {
                expected = helpers.contains(call.next().captured(1));
            }
            if (!expected && statement.contains(kReturn)) {
                expected = enclosingFunction(openings, at).contains(kSymbolFunction);
            }
            if (expected) {
                named.push_back({file, static_cast<int>(QStringView(code).left(at).count(u'\n')) + 1,
                                 literal.captured(1)});
            }
        }
    }
    return named;
}

TEST(TolmIconNames, EverySymbolThePagesNameIsDrawn) {
    const std::vector<NamedSymbol> named = symbolsThePagesName(QStringLiteral(BRIMVALE_SOURCE_DIR));
    QSet<QString> names;
    for (const NamedSymbol& symbol : named) {
        names.insert(symbol.name);
        EXPECT_TRUE(isKnownTolmIcon(symbol.name))
            << symbol.file.toStdString() << ":" << symbol.line << " names \"" << symbol.name.toStdString()
            << "\", which the icon set draws as its default square";
    }
    // The ways the pages name symbols, each found: a helper's argument (the Files tab's file
    // information), a function that returns one (the tree's rows), an icon made in place, and a
    // rules file's table (the deletion review's findings).
    for (const char* expected : {"doc", "folder.fill", "macwindow", "xmark.octagon"}) {
        EXPECT_TRUE(names.contains(QString::fromLatin1(expected)))
            << "the scan missed \"" << expected << "\"";
    }
}

}  // namespace
}  // namespace brimvale
