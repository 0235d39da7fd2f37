// A Word page's key journal as a kill leaves it on disk: any bytes read back give at most its
// bound of keys, each a text or one of the keys a replay types, and only after the landing the
// journal names; keys journaled read back as they were kept.
#include "canvas/office_key_journal.h"
#include "fuzz/fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    const QString id = QStringLiteral("d1");
    {
        QFile file(QDir(folder.path()).filePath(brimvale::OfficeKeyJournal::fileName(id)));
        BRIMVALE_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const brimvale::OfficeKeyJournal journal(folder.path());
    static const std::set<std::string> kNamed = {"Enter", "Backspace", "Delete", "ArrowLeft", "ArrowRight"};
    for (const std::optional<std::uint64_t> held :
         {std::optional<std::uint64_t>(), std::optional<std::uint64_t>(0), std::optional<std::uint64_t>(1),
          std::optional<std::uint64_t>(7)}) {
        const nlohmann::json keys = journal.replay(id, held);
        BRIMVALE_FUZZ_CHECK(keys.is_array() && keys.size() <= brimvale::OfficeKeyJournal::kMostKeys);
        BRIMVALE_FUZZ_CHECK(held || keys.empty());
        for (const nlohmann::json& key : keys) {
            BRIMVALE_FUZZ_CHECK(key.is_object() && key.size() == 1);
            BRIMVALE_FUZZ_CHECK((key.contains("text") && key["text"].is_string()) ||
                                (key.contains("key") && key["key"].is_string()));
        }
    }
    // The bytes typed as keys after a landing read back as typed, up to a key that ends it.
    brimvale::OfficeKeyJournal written(folder.path());
    written.begin();
    written.landed(id, 0);
    nlohmann::json typed = nlohmann::json::array();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QChar c : text.left(64)) {
        const brimvale::OfficeKeyJournal::Key key =
            brimvale::OfficeKeyJournal::fromKeyPress(Qt::Key_A, Qt::NoModifier, QString(c));
        written.key(key);
        if (key.kind == brimvale::OfficeKeyJournal::Key::Kind::stop) {
            break;
        }
        typed.push_back({{"text", key.value}});
    }
    BRIMVALE_FUZZ_CHECK(written.replay(id, 0) == typed);
    return 0;
}
