#include "platform/input/input_injector.h"

#include "platform/input/x11_input_injector.h"

#include <QLoggingCategory>

namespace brimvale {

Q_LOGGING_CATEGORY(lcInput, "brimvale.Input")

namespace {

// Where no display or no XTest is available: input goes nowhere, and the mechanism says so.
class UnavailableInputInjector : public InputInjector {
public:
    void postPointer(const PointerEvent&) override {}
    void postScroll(const ScrollEvent&) override {}
    void postKey(const KeyEvent&) override {}
    std::optional<QPointF> cursorLocation() override { return std::nullopt; }
    std::vector<std::uint16_t> sessionInputTag() const override { return {}; }
    QString mechanism() const override { return QStringLiteral("unavailable"); }
};

}  // namespace

std::unique_ptr<InputInjector> makeInputInjector(const QByteArray& displayName) {
    std::unique_ptr<InputInjector> injector = X11InputInjector::open(displayName);
    if (!injector) {
        qCWarning(lcInput) << "No X display with the XTest extension: remote input is dropped";
        injector = std::make_unique<UnavailableInputInjector>();
    }
    qCInfo(lcInput) << "injecting input with" << injector->mechanism();
    return injector;
}

}  // namespace brimvale
