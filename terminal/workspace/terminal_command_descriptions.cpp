/*
 * Turns JSON command descriptions into TerminalCommandSpec trees and answers lookups in them.
 * decode parses the bytes and hands the root to a recursive decoder whose helpers throw on a
 * member of the wrong type, so a caller gets a whole tree or an exception. The library loads its
 * index first, lets the index keys decide which command file may be opened, and keeps both kinds
 * of result, failures included, for its own lifetime. The static lookups return raw pointers into
 * a tree, so the shared_ptr to its root must outlive them.
 */
#include "terminal/workspace/terminal_command_descriptions.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace brimvale {

namespace {

using SpecJson = nlohmann::json;

QString text(const SpecJson& value) {
    return QString::fromStdString(value.get<std::string>());
}

// Throws std::invalid_argument, which shares the base std::exception with the JSON library's
// errors, so commands() and specNamed() need one handler for both.
void requireType(bool ok, const char* key) {
    if (!ok) {
        throw std::invalid_argument(std::string("member of the wrong type: ") + key);
    }
}

// "n" is one name or a list of names.
QStringList namesOf(const SpecJson& value) {
    if (value.is_string()) {
        return {text(value)};
    }
    requireType(value.is_array(), "n");
    QStringList names;
    for (const SpecJson& name : value) {
        requireType(name.is_string(), "n");
        names.append(text(name));
    }
    return names;
}

QStringList stringsOf(const SpecJson& object, const char* key) {
    QStringList result;
    if (const auto found = object.find(key); found != object.end()) {
        requireType(found->is_array(), key);
        for (const SpecJson& item : *found) {
            requireType(item.is_string(), key);
            result.append(text(item));
        }
    }
    return result;
}

// An absent key gives the fallback, but a present one must be a JSON integer: "7", 7.5, true and
// null all throw instead of being converted.
int integerOf(const SpecJson& object, const char* key, int fallback) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    requireType(found->is_number_integer(), key);
    return found->get<int>();
}

std::optional<QString> descriptionOf(const SpecJson& object) {
    const auto found = object.find("d");
    if (found == object.end()) {
        return std::nullopt;
    }
    requireType(found->is_string(), "d");
    return text(*found);
}

TerminalCommandSpec::Option decodeOption(const SpecJson& object) {
    requireType(object.is_object(), "o");
    const auto names = object.find("n");
    // An option must have "n", while a spec may leave it out. An empty list still passes, so code
    // that reads option.names has to allow for no names.
    requireType(names != object.end(), "n");
    TerminalCommandSpec::Option option;
    option.names = namesOf(*names);
    option.description = descriptionOf(object);
    option.valueCount = integerOf(object, "v", 0);
    // Only the integer 1 means persistent: 0 and 2 read as false, and a JSON true throws in
    // integerOf.
    option.isPersistent = integerOf(object, "p", 0) == 1;
    option.suggestions = stringsOf(object, "g");
    option.usage = integerOf(object, "u", 0);
    return option;
}

std::shared_ptr<const TerminalCommandSpec> decodeSpec(const SpecJson& object) {
    requireType(object.is_object(), "s");
    auto spec = std::make_shared<TerminalCommandSpec>();
    if (const auto names = object.find("n"); names != object.end()) {
        spec->names = namesOf(*names);
    }
    spec->description = descriptionOf(object);
    if (const auto subcommands = object.find("s"); subcommands != object.end()) {
        requireType(subcommands->is_array(), "s");
        for (const SpecJson& subcommand : *subcommands) {
            // A type error at any depth unwinds through all levels above it, so a partly filled
            // tree never reaches the caller.
            spec->subcommands.push_back(decodeSpec(subcommand));
        }
    }
    if (const auto options = object.find("o"); options != object.end()) {
        requireType(options->is_array(), "o");
        for (const SpecJson& option : *options) {
            spec->options.push_back(decodeOption(option));
        }
    }
    spec->suggestions = stringsOf(object, "g");
    spec->usage = integerOf(object, "u", 0);
    spec->priority = integerOf(object, "r", 50);
    return spec;
}

// Nothing means that the file could not be opened. An empty file comes back as an empty array and
// is left to the JSON parser, which rejects it.
std::optional<QByteArray> readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

}  // namespace

std::shared_ptr<const TerminalCommandSpec> TerminalCommandSpec::decode(const QByteArray& bytes) {
    return decodeSpec(SpecJson::parse(bytes.constData(), bytes.constData() + bytes.size()));
}

TerminalCommandSpecLibrary::TerminalCommandSpecLibrary(std::optional<QString> directory)
    : directory_(std::move(directory)) {}

TerminalCommandSpecLibrary& TerminalCommandSpecLibrary::shared() {
    // A function-local static: its creation is guarded by the language.
    static TerminalCommandSpecLibrary library = [] {
        const QString folder = QStringLiteral(":/terminal/CommandSpecs");
        return TerminalCommandSpecLibrary(QDir(folder).exists() ? std::optional<QString>(folder) : std::nullopt);
    }();
    return library;
}

const std::map<QString, TerminalCommandSpecLibrary::Command>& TerminalCommandSpecLibrary::commands() {
    if (commands_) {
        return *commands_;
    }
    // The empty map is put in place before anything can fail, so a missing folder, an unreadable
    // file or a bad index is remembered as an empty result and not tried again.
    commands_.emplace();
    if (!directory_) {
        return *commands_;
    }
    const auto bytes = readWhole(QDir(*directory_).filePath(QStringLiteral("index.json")));
    if (!bytes) {
        return *commands_;
    }
    try {
        const SpecJson index = SpecJson::parse(bytes->constData(), bytes->constData() + bytes->size());
        requireType(index.is_object(), "index");
        // Entries gather in a local map that replaces the member only after the last one has
        // decoded. One bad value therefore leaves the index empty, not half filled.
        std::map<QString, Command> entries;
        for (const auto& [name, value] : index.items()) {
            requireType(value.is_object(), "index entry");
            entries[QString::fromStdString(name)] = {integerOf(value, "u", 0), descriptionOf(value)};
        }
        *commands_ = std::move(entries);
    } catch (const std::exception&) {
        // A bad index turns the specs off; history suggestions carry on.
    }
    return *commands_;
}

std::shared_ptr<const TerminalCommandSpec> TerminalCommandSpecLibrary::specNamed(const QString& name) {
    // A stored null is a hit as well: a name that failed once returns null without another look at
    // the disk.
    if (const auto cached = cache_.find(name); cached != cache_.end()) {
        return cached->second;
    }
    std::shared_ptr<const TerminalCommandSpec> spec;
    // Only index keys name files, so a typed word never reaches the file system as a path.
    if (commands().contains(name) && directory_) {
        if (const auto bytes = readWhole(QDir(*directory_).filePath(name + QStringLiteral(".json")))) {
            try {
                spec = TerminalCommandSpec::decode(*bytes);
            } catch (const std::exception&) {
                spec = nullptr;
            }
        }
    }
    cache_[name] = spec;
    return spec;
}

// Matches exactly and with regard to case, on any of a subcommand's names; the first match in file
// order wins.
const TerminalCommandSpec* TerminalCommandSpecLibrary::subcommandNamed(const TerminalCommandSpec& spec,
                                                                      const QString& word) {
    for (const auto& subcommand : spec.subcommands) {
        if (subcommand->names.contains(word)) {
            return subcommand.get();
        }
    }
    return nullptr;
}

std::vector<const TerminalCommandSpec::Option*> TerminalCommandSpecLibrary::optionsInScope(const SpecPath& path) {
    std::vector<const TerminalCommandSpec::Option*> result;
    if (path.empty()) {
        return result;
    }
    for (const auto& option : path.back()->options) {
        result.push_back(&option);
    }
    // Starting at rbegin() + 1 skips the last spec, whose options are all in already; the check
    // for an empty path is what makes that step valid. For tool, mid, leaf the result holds leaf's
    // options, then mid's persistent ones, then tool's.
    for (auto spec = path.rbegin() + 1; spec != path.rend(); ++spec) {
        for (const auto& option : (*spec)->options) {
            if (option.isPersistent) {
                result.push_back(&option);
            }
        }
    }
    return result;
}

// The nearest spec comes first in the scope, so an option of a subcommand hides a persistent one
// of the same name declared higher up.
const TerminalCommandSpec::Option* TerminalCommandSpecLibrary::optionNamed(const SpecPath& path, const QString& word) {
    for (const auto* option : optionsInScope(path)) {
        if (option->names.contains(word)) {
            return option;
        }
    }
    return nullptr;
}

}  // namespace brimvale
