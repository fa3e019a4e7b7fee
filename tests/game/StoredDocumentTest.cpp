// Parsing stored text: what a cut or damaged text still gives, and the nesting limit.

#include <gtest/gtest.h>

#include <string>

#include "game/persistence/StoredDocument.h"

namespace Vexa {
namespace {

TEST(StoredDocumentTest, WhatWasReadBeforeTheFaultIsKept) {
    const struct {
        const char* text;
        const char* kept; // the document as JSON text
        bool broken;
    } cases[] = {
        {R"({"a":1,"b":[1,"x"],"c":{"d":null}})", R"({"a":1,"b":[1,"x"],"c":{"d":null}})", false},
        {R"({"a":1,"a":2})", R"({"a":2})", false},
        {"12", "12", false},
        // Cut inside a key, a string, a literal, after a member's key and after a comma.
        {R"({"a":1,"bc)", R"({"a":1})", true},
        {R"({"a":1,"b":"te)", R"({"a":1})", true},
        {R"({"a":1,"b":tr)", R"({"a":1})", true},
        {R"({"a":true,"b":)", R"({"a":true})", true},
        {R"({"a":[1,"x",)", R"({"a":[1,"x"]})", true},
        // A number that runs into the end may have lost digits; a delimiter after it shows it
        // whole.
        {R"({"a":12)", R"({})", true},
        {R"({"a":[1,25)", R"({"a":[1]})", true},
        {R"({"a":1.5)", R"({})", true},
        {R"({"a":12,)", R"({"a":12})", true},
        {R"({"a":12 )", R"({"a":12})", true},
        {R"({"a":[12])", R"({"a":[12]})", true},
        {R"([1,"ab3)", R"([1])", true},
        {R"([1,-)", R"([1])", true},
        // Open containers keep their complete members, at every depth.
        {R"({"l":{"x":{"s":900,"p":{"0":{"m":{"A":tr)",
         R"({"l":{"x":{"s":900,"p":{"0":{"m":{}}}}}})", true},
        // Damage in the middle stops the read there.
        {R"({"a":1,"b":x,"c":3})", R"({"a":1})", true},
        {R"({"a":1} trailing)", R"({"a":1})", true},
        {"", "null", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const StoredDocument document = ParseStoredText(c.text);
        EXPECT_EQ(document.json.dump(), c.kept);
        EXPECT_EQ(document.error.has_value(), c.broken);
    }
}

std::size_t Depth(const nlohmann::ordered_json& json) {
    std::size_t depth = 0;
    for (const nlohmann::ordered_json* at = &json; at->is_array() && !at->empty(); at = &at->back())
        ++depth;
    return depth + (json.is_array() ? 1 : 0);
}

TEST(StoredDocumentTest, NestingIsLimited) {
    const std::string limit(kMaxStoredDepth, '[');
    const StoredDocument atLimit = ParseStoredText(limit + std::string(kMaxStoredDepth, ']'));
    EXPECT_FALSE(atLimit.error);

    // Far deeper than any stack would take if anything recursed over it.
    for (const std::size_t depth : {kMaxStoredDepth + 1, std::size_t{100'000}}) {
        SCOPED_TRACE(depth);
        const StoredDocument deep =
            ParseStoredText(std::string(depth, '[') + std::string(depth, ']'));
        ASSERT_TRUE(deep.error);
        EXPECT_NE(deep.error->find("deeper than 64"), std::string::npos) << *deep.error;
        EXPECT_LE(Depth(deep.json), kMaxStoredDepth);
    }
}

} // namespace
} // namespace Vexa
