#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {
using namespace eng;

TEST(Json, AccessorsGiveDefaultsForMissingAndWronglyTypedMembers) {
    json::Document doc;
    ASSERT_TRUE(json::parse(doc, R"({"i":7,"f":2,"d":1.5,"s":"text","b":true,"arr":[1],"obj":{},"n":null,
                                     "neg":-3,"big":1e300,"time":1767225600123})"));
    // Missing members.
    EXPECT_EQ(json::getInt(doc, "nope"), 0);
    EXPECT_EQ(json::getUint64(doc, "nope"), 0u);
    EXPECT_EQ(json::getFloat(doc, "nope"), 0.f);
    EXPECT_EQ(json::getDouble(doc, "nope"), 0.0);
    EXPECT_EQ(json::getString(doc, "nope"), "");
    EXPECT_EQ(json::getInt(doc, "nope", 9), 9);
    // Wrong types give the default, never a crash or a null text.
    for (const char* key : {"s", "arr", "obj", "n", "b"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(json::getInt(doc, key), 0);
        EXPECT_EQ(json::getUint64(doc, key), 0u);
        EXPECT_EQ(json::getDouble(doc, key), 0.0);
    }
    EXPECT_EQ(json::getString(doc, "i"), "");
    EXPECT_EQ(json::getString(doc, "n"), "");
    // Floats accept integers; ints truncate doubles.
    EXPECT_FLOAT_EQ(json::getFloat(doc, "f"), 2.f);
    EXPECT_EQ(json::getInt(doc, "d"), 1);
    EXPECT_EQ(json::getString(doc, "s"), "text");
    EXPECT_EQ(json::getUint64(doc, "time"), 1767225600123ull);
    // Out of range: clamped or defaulted, never undefined.
    EXPECT_EQ(json::getUint64(doc, "neg"), 0u);
    EXPECT_EQ(json::getInt64(doc, "big"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(json::getUint64(doc, "big"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(json::getInt(doc, "big"), std::numeric_limits<int>::max());
    // Not an object at all.
    EXPECT_EQ(json::getInt(doc["arr"], "i"), 0);
    EXPECT_EQ(json::member(doc["arr"], "i"), nullptr);
}

// The int accessors clamp wide integers and reals to the int range; cutting off the high bits would
// turn a huge negative count into a huge positive one.
TEST(Json, IntAccessorsClampToTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"2147483647", kMax},            // the edge itself
        {"2147483648", kMax},            // one past: an int64
        {"-2147483649", kMin},           // one below: would have read as +2147483647
        {"4294967296", kMax},            // would have read as 0
        {"-4294967295", kMin},           // would have read as 1
        {"9223372036854775807", kMax},   // the int64 edge
        {"18446744073709551615", kMax},  // only a uint64
        {"-9223372036854775808", kMin},
        {"-1e30", kMin},                 // reals clamp as before
        {"1e30", kMax},
        {"-7.9", -7},                    // in range: truncated toward zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        json::Document doc;
        ASSERT_TRUE(json::parse(doc, std::string("{\"v\":") + c.text + "}"));
        EXPECT_EQ(json::getInt(doc, "v"), c.expected);
        EXPECT_EQ(json::asInt(doc["v"]), c.expected);
    }
}

TEST(Json, ParseErrorsAreReported) {
    json::Document doc;
    EXPECT_FALSE(json::parse(doc, "{\"a\":"));
    EXPECT_FALSE(json::parse(doc, ""));
    EXPECT_TRUE(json::parse(doc, "[]"));
}

TEST(Json, CompactWritingKeepsOrderAndUtf8) {
    json::Document doc;
    doc.SetObject();
    auto& a = doc.GetAllocator();
    doc.AddMember("zeta", 1, a);
    doc.AddMember("alpha", rapidjson::Value("名字 é", a), a);
    rapidjson::Value arr(rapidjson::kArrayType);
    arr.PushBack(1.5, a).PushBack(false, a);
    doc.AddMember("list", arr, a);
    EXPECT_EQ(json::toString(doc), "{\"zeta\":1,\"alpha\":\"名字 é\",\"list\":[1.5,false]}");
}

} // namespace
