#include "utilities/panels/microphone_picker.h"

#include "core/user_defaults.h"
#include "platform/audio/audio_input_list.h"
#include "testing/support/wait_until.h"
#include "utilities/recording/pulse_module_for_tests.h"
#include "utilities/settings/utilities_settings.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ::brimvale::pulse_for_tests::LoadedModule;
using ::brimvale::testing::waitUntil;

QStringList entries(const QComboBox& picker) {
    QStringList shown;
    for (int i = 0; i < picker.count(); ++i) {
        shown << picker.itemText(i) + QLatin1Char('=') + picker.itemData(i).toString();
    }
    return shown;
}

// Against the test's own sound server: sources loaded and unloaded while the picker is shown come
// and go as rows, and a chosen one that goes stays chosen as unavailable.
TEST(MicrophonePickerOnSoundServer, SourcesComeAndGoAndAGoneChoiceStaysUnavailable) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    UtilitiesSettings settings(defaults, folder.path());
    const std::unique_ptr<AudioInputList> inputs = makeAudioInputList();
    UtilitiesMicrophonePicker picker(settings, *inputs);
    picker.show();
    QComboBox& box = *picker.picker();

    LoadedModule source({QStringLiteral("module-null-source"), QStringLiteral("source_name=picker_test_mic")});
    ASSERT_TRUE(waitUntil([&] { return box.findData(QStringLiteral("picker_test_mic")) >= 0; }))
        << entries(box).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(box.itemText(0), QStringLiteral("System Default"));
    // The fixture's own input has the same description: both are listed, told apart by name.
    EXPECT_EQ(box.itemText(box.findData(QStringLiteral("picker_test_mic"))), QStringLiteral("Null Input"));
    EXPECT_EQ(box.itemText(box.findData(QStringLiteral("microphone"))), QStringLiteral("Null Input"));

    // Choosing it stores the source's name exactly.
    const int index = box.findData(QStringLiteral("picker_test_mic"));
    box.setCurrentIndex(index);
    Q_EMIT box.activated(index);
    EXPECT_EQ(settings.microphoneID(), QStringLiteral("picker_test_mic"));

    source.unload();
    ASSERT_TRUE(waitUntil([&] { return box.findText(QStringLiteral("Device unavailable")) >= 0; }))
        << entries(box).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(box.currentText(), QStringLiteral("Device unavailable"));
    EXPECT_EQ(box.currentData().toString(), QStringLiteral("picker_test_mic"));
    EXPECT_EQ(settings.microphoneID(), QStringLiteral("picker_test_mic"));
    EXPECT_EQ(box.findData(QStringLiteral("microphone")), 1);
    EXPECT_EQ(box.count(), 3);  // the default, the fixture's input and the unavailable choice
}

}  // namespace
}  // namespace brimvale
