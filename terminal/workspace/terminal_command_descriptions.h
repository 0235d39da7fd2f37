#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace brimvale {

// What the suggester knows of one command or subcommand: names, description, nested
// subcommands, options and argument words, with the weights that rank them. Immutable once read.
struct TerminalCommandSpec {
    struct Option {
        QStringList names;
        std::optional<QString> description;
        // How many following words the option takes as its values (0: a flag).
        int valueCount = 0;
        // Also valid after every subcommand below the command description that declares it.
        bool isPersistent = false;
        QStringList suggestions;
        int usage = 0;
    };

    QStringList names;
    std::optional<QString> description;
    std::vector<std::shared_ptr<const TerminalCommandSpec>> subcommands;
    std::vector<Option> options;
    QStringList suggestions;
    int usage = 0;
    // 50 is neutral.
    int priority = 50;

    // Throws nlohmann::json::exception (or std::invalid_argument) on any member of the wrong type.
    static std::shared_ptr<const TerminalCommandSpec> decode(const QByteArray& bytes);
};

// The command specs shipped with the application: an index ("index.json") of every known
// command and one file per command ("<name>.json"), each read at most once on first need, a
// miss remembered as well. Main thread; only the creation of the shared instance is guarded.
class TerminalCommandSpecLibrary {
public:
    struct Command {
        int usage = 0;
        std::optional<QString> description;
    };
    using SpecPath = std::vector<const TerminalCommandSpec*>;

    // The folder of the command descriptions; none: no descriptions at all.
    explicit TerminalCommandSpecLibrary(std::optional<QString> directory);

    // The specs among the application's resources.
    static TerminalCommandSpecLibrary& shared();

    // The index, read on first access; empty when it is missing or cannot be decoded.
    const std::map<QString, Command>& commands();
    std::shared_ptr<const TerminalCommandSpec> specNamed(const QString& name);

    static const TerminalCommandSpec* subcommandNamed(const TerminalCommandSpec& spec, const QString& word);
    // The last spec's options, then the persistent options of each earlier spec, nearest first.
    static std::vector<const TerminalCommandSpec::Option*> optionsInScope(const SpecPath& path);
    static const TerminalCommandSpec::Option* optionNamed(const SpecPath& path, const QString& word);

private:
    std::optional<QString> directory_;
    std::map<QString, std::shared_ptr<const TerminalCommandSpec>> cache_;
    std::optional<std::map<QString, Command>> commands_;
};

}  // namespace brimvale
