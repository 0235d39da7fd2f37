// The terminal engine on any bytes: shell output fed in pieces cut anywhere, with resizes to
// tiny and large screens, scrolling, selections, keys and pastes in between. Whatever the bytes,
// the cursor stays on the screen, the viewport inside the scrollback, the scrollback within its
// cap, and no wide character loses a half. The first two bytes pick the screen size; each later
// byte below 0x09 that follows a 0x00 is an action (8 only cuts the output there).
#include "fuzz/fuzz_check.h"
#include "platform/terminal_engine/terminal_engine.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 512 * 1024) {
        return 0;
    }
    using namespace brimvale;
    QByteArray sent;
    TerminalEngine::Events events;
    events.shellBytes = [&sent](const QByteArray& bytes) { sent += bytes; };
    auto engine = makeTerminalEngine(1 + data[0] % 40, 1 + data[1] % 120, std::move(events));
    std::size_t start = 2;
    for (std::size_t i = 2; i <= size; ++i) {
        const bool action = i + 1 < size && data[i] == 0 && data[i + 1] < 9;
        if (!action && i < size) {
            continue;
        }
        engine->feed(reinterpret_cast<const char*>(data + start), i - start);
        if (i >= size) {
            break;
        }
        const std::uint8_t argument = i + 2 < size ? data[i + 2] : 0;
        switch (data[i + 1]) {
            case 0:
                // Large screens are up to 500 columns wide but at most 64 rows high: every cell
                // is read back at the end, and screens of up to 300 rows made that cost more
                // than the rest of the input (docs/fuzzing.md).
                if (argument & 0x80) {
                    engine->resize(1 + (argument * 37) % 64, 1 + (argument * 53) % 500);
                } else {
                    engine->resize(1 + argument % 6, 1 + (argument >> 3) % 16);
                }
                break;
            case 1:
                engine->scroll(static_cast<int>(argument) - 128, {});
                break;
            case 2:
                engine->setSelection({-(argument % 50), argument % 13}, {argument % 9, argument % 130});
                (void)engine->selectionText();
                break;
            case 3:
                engine->paste(QString::fromUtf8(reinterpret_cast<const char*>(data + start),
                                                static_cast<int>(i - start)));
                break;
            case 4:
                engine->key(static_cast<TerminalKey>(argument % 26),
                            {(argument & 1) != 0, (argument & 2) != 0, (argument & 4) != 0});
                break;
            case 5:
                engine->text(static_cast<char32_t>(argument), {false, false, (argument & 1) != 0});
                break;
            case 6:
                engine->mouseButton(1 + argument % 5, (argument & 8) != 0, {});
                break;
            case 7:
                engine->selectWord({argument % 5, argument % 80});
                break;
            default:
                break;
        }
        const std::size_t taken = data[i + 1] == 8 ? 2 : 3;
        start = i + taken <= size ? i + taken : size;
        i = start - 1;
        const TerminalPoint cursor = engine->cursor();
        BRIMVALE_FUZZ_CHECK(cursor.row >= 0 && cursor.row < engine->rows());
        BRIMVALE_FUZZ_CHECK(cursor.column >= 0 && cursor.column <= engine->columns());
    }
    BRIMVALE_FUZZ_CHECK(engine->scrollbackSize() <= TerminalEngine::kScrollbackLines);
    BRIMVALE_FUZZ_CHECK(engine->viewportOffset() >= 0 &&
                        engine->viewportOffset() <= engine->scrollbackSize());
    // No wide character loses a half, on the screen or in the newest scrollback lines.
    for (int row = -std::min(engine->scrollbackSize(), 40); row < engine->rows(); ++row) {
        engine->setViewportOffset(std::max(0, -row));
        const int shown = row + engine->viewportOffset();
        for (int column = 0; column < engine->columns(); ++column) {
            const TerminalCell cell = engine->cell(shown, column);
            if (cell.width == 2) {
                BRIMVALE_FUZZ_CHECK(column + 1 < engine->columns() &&
                                    engine->cell(shown, column + 1).width == 0);
            } else if (cell.width == 0) {
                BRIMVALE_FUZZ_CHECK(column > 0 && engine->cell(shown, column - 1).width == 2);
            }
        }
    }
    engine->setViewportOffset(0);
    engine->setSelection({-engine->scrollbackSize(), 0}, {engine->rows() - 1, engine->columns() - 1});
    (void)engine->selectionText();
    (void)engine->visibleText();
    return 0;
}
