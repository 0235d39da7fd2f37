// The assistant apps' wire as the host and the controller read it: a run of records, each an
// "appActions", "focusedText" or "screenshot" payload, with "after" seconds of the clock passing
// before it. A record either decodes or fails with a JsonError, and one that decodes re-encodes
// to the same value. The screenshot records go through the host's assembly in turn: a refused
// record leaves it idle, it never holds more than the announced size, and a file it hands over
// is the announced size with the committed hash.
#include "core/json.h"
#include "core/json_error.h"
#include "fuzz/fuzz_check.h"
#include "link/wire/app_actions_wire.h"
#include "link/wire/focused_text_wire.h"
#include "link/wire/screenshot_wire.h"
#include "link/wire/tolm_error.h"
#include "platform/crypto/sha256.h"
#include "sharing/assistant/screenshot_assembly.h"

#include <QByteArray>
#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

template <typename Wire>
std::optional<Wire> decoded(const nlohmann::json& value) {
    try {
        return value.get<Wire>();
    } catch (const brimvale::json::JsonError&) {
        return std::nullopt;
    }
}

template <typename Wire>
std::optional<Wire> roundTripped(const nlohmann::json& value) {
    const std::optional<Wire> wire = decoded<Wire>(value);
    if (wire) {
        const nlohmann::json encoded = *wire;
        BRIMVALE_FUZZ_CHECK(encoded.get<Wire>() == *wire);
    }
    return wire;
}

void checkSnapshot(const brimvale::AppActionsWire& wire) {
    if (!wire.isAcceptableSnapshot()) {
        return;
    }
    BRIMVALE_FUZZ_CHECK(wire.actions && wire.actions->size() <= brimvale::AppActionsWire::kMaxActions);
    QSet<QString> ids;
    for (const brimvale::RemoteAppAction& action : *wire.actions) {
        BRIMVALE_FUZZ_CHECK(!ids.contains(action.id()));
        ids.insert(action.id());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json records;
    try {
        records = brimvale::json::parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const brimvale::json::JsonError&) {
        return 0;
    }
    if (!records.is_array()) {
        return 0;
    }
    brimvale::ScreenshotAssembly assembly;
    std::optional<std::int64_t> announced;
    double now = 0;
    for (const nlohmann::json& record : records) {
        if (!record.is_object()) {
            continue;
        }
        if (const auto after = record.find("after"); after != record.end() && after->is_number()) {
            const double seconds = after->get<double>();
            if (seconds >= 0 && seconds < 1e6) {
                now += seconds;
            }
        }
        if (const auto actions = record.find("appActions"); actions != record.end()) {
            if (const auto wire = roundTripped<brimvale::AppActionsWire>(*actions)) {
                checkSnapshot(*wire);
            }
        }
        if (const auto text = record.find("focusedText"); text != record.end()) {
            (void)roundTripped<brimvale::FocusedTextWire>(*text);
        }
        const auto screenshot = record.find("screenshot");
        if (screenshot == record.end()) {
            continue;
        }
        const auto wire = roundTripped<brimvale::ScreenshotWire>(*screenshot);
        if (!wire) {
            continue;
        }
        try {
            const std::optional<QByteArray> file = assembly.accept(*wire, now);
            if (wire->op == QLatin1String("begin")) {
                announced = wire->size;
            }
            if (file) {
                BRIMVALE_FUZZ_CHECK(announced && file->size() == *announced);
                BRIMVALE_FUZZ_CHECK(wire->hash && *wire->hash == brimvale::Sha256::hexDigest(*file));
                BRIMVALE_FUZZ_CHECK(assembly.isIdle());
            }
        } catch (const brimvale::TolmError&) {
            BRIMVALE_FUZZ_CHECK(assembly.isIdle());
        }
        BRIMVALE_FUZZ_CHECK(assembly.bytes.size() <= assembly.size);
        BRIMVALE_FUZZ_CHECK(assembly.size <= brimvale::ScreenshotAssembly::kMaxFileSize);
    }
    return 0;
}
