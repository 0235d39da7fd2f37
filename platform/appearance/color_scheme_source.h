#pragma once

#include <QObject>

#include <memory>
#include <optional>

namespace brimvale {

// The desktop's light or dark preference, as the freedesktop appearance setting
// "org.freedesktop.appearance" "color-scheme" states it (the numbers are that setting's values).
enum class ColorScheme { noPreference = 0, preferDark = 1, preferLight = 2 };

// Where the desktop's colour-scheme preference comes from. Lives on the main thread. The first
// answer may come after construction; it and every later change arrive as colorSchemeChanged.
class ColorSchemeSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The preference the desktop states now; none until it has answered, and none when nothing
    // on the desktop answers at all.
    virtual std::optional<ColorScheme> colorScheme() const = 0;

    // The desktop portal on the session bus.
    static std::unique_ptr<ColorSchemeSource> system();

Q_SIGNALS:
    void colorSchemeChanged();
};

}  // namespace brimvale
