#pragma once

#include "platform/appearance/color_scheme_source.h"

namespace brimvale {

// A desktop whose preference the test sets.
class FakeColorSchemeSource : public ColorSchemeSource {
    Q_OBJECT

public:
    explicit FakeColorSchemeSource(std::optional<ColorScheme> colorScheme = std::nullopt,
                                   QObject* parent = nullptr)
        : ColorSchemeSource(parent), colorScheme_(colorScheme) {}

    std::optional<ColorScheme> colorScheme() const override { return colorScheme_; }

    // Changes the preference and announces it, as the desktop does.
    void setColorScheme(std::optional<ColorScheme> colorScheme) {
        if (colorScheme != colorScheme_) {
            colorScheme_ = colorScheme;
            Q_EMIT colorSchemeChanged();
        }
    }

private:
    std::optional<ColorScheme> colorScheme_;
};

}  // namespace brimvale
