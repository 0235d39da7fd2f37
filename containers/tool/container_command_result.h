#pragma once

#include "core/error.h"

#include <QString>
#include <QStringList>

namespace brimvale {

// What a finished run of the container tool left: its exit status and both outputs, decoded as
// UTF-8 with invalid bytes replaced.
struct ContainerCommandResult {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;

    // The one sentence that says why the command failed: the last "error:" line of standard
    // error (else of standard output) without its prefix, else the last line; at most 600
    // characters, empty when both outputs are empty.
    QString failureText() const;

    friend bool operator==(const ContainerCommandResult&, const ContainerCommandResult&) = default;
};

// Why the runner could not give a result.
class ContainerCLIError : public Error {
public:
    enum class Kind { launch, timedOut };

    static ContainerCLIError launch(const QString& reason);
    static ContainerCLIError timedOut();

    Kind kind() const { return kind_; }

private:
    ContainerCLIError(Kind kind, QString message);

    Kind kind_;
};

}  // namespace brimvale
