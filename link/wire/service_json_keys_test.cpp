#include "link/wire/service_json_keys.h"

#include "core/json.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ServiceJsonKeys, ConvertsSnakeCaseAsTheServiceWritesIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"session_id", "sessionId"},
        {"next_check_after_seconds", "nextCheckAfterSeconds"},
        {"sessionId", "sessionId"},
        {"route", "route"},
        {"host_device_ID", "hostDeviceId"},
        {"_private_key_", "_privateKey_"},
        {"a__b", "aB"},
        {"___", "___"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(service_json_keys::camelCaseKey(in), out) << in;
    }
}

TEST(ServiceJsonKeys, TheFieldNameWinsWhenBothStylesAreWritten) {
    for (const char* text :
         {R"({"session_id":"snake","sessionId":"camel"})", R"({"sessionId":"camel","session_id":"snake"})"}) {
        const nlohmann::json converted = service_json_keys::withCamelCaseKeys(json::parse(text));
        EXPECT_EQ(json::dump(converted), R"({"sessionId":"camel"})") << text;
    }
    EXPECT_THROW(service_json_keys::withCamelCaseKeys(json::parse("[1]")), json::JsonError);
}

}  // namespace
}  // namespace brimvale
