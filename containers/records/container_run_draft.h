#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <set>

namespace brimvale {

// What the run form shows, exactly as typed, with the check that finds its first problem and
// the argument list of the tool's "run" command.
struct ContainerRunDraft {
    struct Issue {
        enum class Kind { missingImage, image, name, duplicateName, port, environment, volume, cpus, memory };
        Kind kind = Kind::missingImage;
        // The trimmed name or the offending entry; empty for the other kinds.
        QString detail;

        // The sentence the form shows, in English; the view looks it up.
        const char* sentence() const;

        friend bool operator==(const Issue&, const Issue&) = default;
    };

    QString image;
    QString name;
    QString ports;
    QString environment;
    QString volumes;
    QString command;
    QString cpus;
    QString memory;
    bool removeWhenStopped = false;

    std::optional<Issue> validate(const std::set<QString>& existingNames) const;
    // Starts with "run", "--detach"; entries that do not normalise are left out.
    QStringList runArguments() const;
    // The environment entries, trailing space kept, for a tool that takes them from a file.
    QStringList environmentEntries() const;

    friend bool operator==(const ContainerRunDraft&, const ContainerRunDraft&) = default;
};

inline constexpr const char* kImageReferencePattern =
    "^([a-z0-9][a-z0-9.-]*(:[0-9]+)?/)?[a-z0-9][a-z0-9._/-]*(:[A-Za-z0-9._-]+)?(@sha256:[a-f0-9]{64})?$";

bool isValidImageReference(const QString& trimmedReference);
bool isValidContainerName(const QString& name);
std::optional<QString> normalizedPortMapping(const QString& entry);
std::optional<QString> normalizedVolume(const QString& entry, const QString& home);
// The entries of a multi-line field: leading blanks removed (and trailing ones unless kept),
// blank lines and lines starting with "#" dropped.
QStringList entryLines(const QString& text, bool keepTrailingSpace);

}  // namespace brimvale
