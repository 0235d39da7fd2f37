#include "link/wire/remote_display.h"

#include "core/json.h"
#include "core/json_reader.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(RemoteDisplay, TravelsAsAnObjectOfAllFourFieldsInOrder) {
    const RemoteDisplay display{QStringLiteral("69733382"), QStringLiteral("Built-in Retina Display"), 1512,
                                982};
    const nlohmann::ordered_json encoded = display;
    EXPECT_EQ(json::dump(encoded),
              R"({"id":"69733382","name":"Built-in Retina Display","width":1512,"height":982})");
    EXPECT_EQ(json::read<RemoteDisplay>(json::parse(json::dump(encoded)), {}), display);
}

TEST(RemoteDisplay, RefusesMissingFieldsAndNonIntegerBounds) {
    struct Case {
        QByteArray text;
        QString error;
    };
    const Case cases[] = {
        {R"({"id":"1","name":"A","width":1512})", R"(The member "height" is missing.)"},
        {R"({"id":1,"name":"A","width":1512,"height":982})", R"(The member "id" must be a string.)"},
        {R"({"id":"1","name":"A","width":1512.5,"height":982})", R"(The member "width" must be an integer.)"},
        {R"({"id":"1","name":null,"width":1512,"height":982})", R"(The member "name" must be a string.)"},
    };
    for (const Case& c : cases) {
        try {
            (void)json::read<RemoteDisplay>(json::parse(c.text), {});
            ADD_FAILURE() << "decoded " << c.text.constData();
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.message(), c.error) << c.text.constData();
        }
    }
}

}  // namespace
}  // namespace brimvale
