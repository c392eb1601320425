/*
 * Pins down the JSON helpers: parsing with a depth limit and an error text, the exact dumped
 * output, and reading one field into a typed target. The table tests for reading parse a small
 * record and read it into a target preset to a sentinel, so a row checks both the returned flag
 * and whether the target was touched. An absent field counts as success and leaves the target
 * alone; a value of the wrong type or range fails and leaves it alone too.
 */
#include "platform/storage/Json.h"

#include <climits>

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(JsonTest, ParseAcceptsJsonAndExplainsWhatItRefuses) {
    struct Case {
        std::string text;
        bool ok;
    };
    // One level past the limit and, below, exactly at it, so the pair catches an off-by-one in the
    // depth check. Both are balanced, which leaves depth as the only ground for refusal.
    const std::string deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    // The 100000 open brackets must come back as an ordinary refusal; a parser that recursed
    // without a limit could run out of stack on them.
    const Case cases[] = {
        {R"({"isNew":true,"gold":0})", true},
        {"[1,2,3]", true},
        {R"("just text")", true},
        {R"({"brackets in text":"[[[[{{{{"})", true},
        {deepest, true},
        {"", false},
        {"{", false},
        {R"({"a":1,})", false},
        {"{'a':1}", false},
        {R"({"a":1} trailing)", false},
        {deep, false},
        {std::string(100000, '['), false},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<ordered_json> parsed = ParseJson(c.text, &error);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text.substr(0, 60);
        EXPECT_EQ(error.empty(), c.ok) << c.text.substr(0, 60) << ": " << error;
    }
}

TEST(JsonTest, DumpIsCompactKeepsKeyOrderAndSurvivesBadUtf8) {
    ordered_json record;
    record["isNew"] = true;
    record["gold"] = 0;
    record["diys"] = ordered_json::array({ordered_json{{"milk_id", 3}, {"topping_count", {1, 0, 2}}}});
    record["listLockBG"] = {0, 2, 4, 6};
    EXPECT_EQ(
        DumpJson(record),
        R"({"isNew":true,"gold":0,"diys":[{"milk_id":3,"topping_count":[1,0,2]}],"listLockBG":[0,2,4,6]})");

    // The literal is split so that the escape ends at ff; joined to the b it would read as one
    // longer hex escape. The byte FF is never valid in UTF-8, and the dump must replace it with
    // U+FFFD, the bytes EF BF BD.
    ordered_json bad = {{"name", std::string("a\xff"
                                             "b")}};
    EXPECT_EQ(DumpJson(bad), "{\"name\":\"a\xEF\xBF\xBD"
                             "b\"}");

    std::optional<ordered_json> again = ParseJson(DumpJson(record), nullptr);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, record);
}

// One table per target type: the JSON of the record, whether the read succeeds, and the value of
// the target afterwards (which starts at the sentinel).
TEST(JsonTest, ReadFieldInt) {
    struct Case {
        const char* json;
        bool ok;
        int after;
    };
    // Both ends of int are accepted and one step beyond either is refused: 2147483648 narrowed
    // without a check would typically wrap to INT_MIN. 3.0 is refused although its value is whole,
    // because it is parsed as a floating-point number. A record that is an array behaves like an
    // object without the field.
    const Case cases[] = {
        {R"({"gold":5})", true, 5},
        {R"({"gold":-2147483648})", true, INT_MIN},
        {R"({"gold":2147483647})", true, INT_MAX},
        {R"({})", true, -99},
        {R"({"other":1})", true, -99},
        {R"([1,2])", true, -99},
        {R"({"gold":"5"})", false, -99},
        {R"({"gold":5.5})", false, -99},
        {R"({"gold":3.0})", false, -99},
        {R"({"gold":true})", false, -99},
        {R"({"gold":null})", false, -99},
        {R"({"gold":[5]})", false, -99},
        {R"({"gold":2147483648})", false, -99},
        {R"({"gold":-2147483649})", false, -99},
        {R"({"gold":18446744073709551615})", false, -99},
    };
    for (const Case& c : cases) {
        // Dereferenced without a check, so the text in each row has to be valid JSON.
        ordered_json obj = *ParseJson(c.json, nullptr);
        int out = -99;
        std::string problem;
        EXPECT_EQ(ReadField(obj, "gold", out, &problem), c.ok) << c.json;
        EXPECT_EQ(out, c.after) << c.json;
        if (!c.ok) {
            EXPECT_NE(problem.find("\"gold\""), std::string::npos) << problem;
        }
        if (c.ok) {
            EXPECT_TRUE(problem.empty()) << c.json;
        }
    }
}

TEST(JsonTest, ReadFieldInt64) {
    struct Case {
        const char* json;
        bool ok;
        int64_t after;
    };
    // 9223372036854775808 is one more than INT64_MAX and fits only an unsigned 64-bit number, so a
    // plain cast would turn it negative instead of failing.
    const Case cases[] = {
        {R"({"v":9000000000})", true, 9000000000LL},
        {R"({"v":-9223372036854775808})", true, INT64_MIN},
        {R"({"v":9223372036854775808})", false, 7},
        {R"({"v":"1"})", false, 7},
        {R"({})", true, 7},
    };
    for (const Case& c : cases) {
        int64_t out = 7;
        EXPECT_EQ(ReadField(*ParseJson(c.json, nullptr), "v", out, nullptr), c.ok) << c.json;
        EXPECT_EQ(out, c.after) << c.json;
    }
}

TEST(JsonTest, ReadFieldBoolDoubleAndString) {
    struct Case {
        const char* json;
        bool boolOk;
        bool boolAfter;
        bool doubleOk;
        double doubleAfter;
        bool stringOk;
        const char* stringAfter;
    };
    // Each record is read three ways. An integer is accepted as a double, but 1 is no boolean and
    // the text "true" is not converted to one.
    const Case cases[] = {
        {R"({"f":true})", true, true, false, -1.0, false, "keep"},
        {R"({"f":false})", true, false, false, -1.0, false, "keep"},
        {R"({"f":1})", false, true, true, 1.0, false, "keep"},
        {R"({"f":2.5})", false, true, true, 2.5, false, "keep"},
        {R"({"f":"true"})", false, true, false, -1.0, true, "true"},
        {R"({"f":""})", false, true, false, -1.0, true, ""},
        {R"({"f":null})", false, true, false, -1.0, false, "keep"},
        {R"({"f":{}})", false, true, false, -1.0, false, "keep"},
        {R"({})", true, true, true, -1.0, true, "keep"},
    };
    for (const Case& c : cases) {
        ordered_json obj = *ParseJson(c.json, nullptr);
        // Starting from true lets the {"f":false} row prove that the target was written.
        bool b = true;
        double d = -1.0;
        std::string s = "keep";
        std::string problem;
        EXPECT_EQ(ReadField(obj, "f", b, &problem), c.boolOk) << c.json;
        EXPECT_EQ(b, c.boolAfter) << c.json;
        EXPECT_EQ(ReadField(obj, "f", d, &problem), c.doubleOk) << c.json;
        EXPECT_EQ(d, c.doubleAfter) << c.json;
        EXPECT_EQ(ReadField(obj, "f", s, &problem), c.stringOk) << c.json;
        EXPECT_EQ(s, c.stringAfter) << c.json;
    }
}

TEST(JsonTest, ReadFieldIntListIsAllOrNothing) {
    struct Case {
        const char* json;
        bool ok;
        std::vector<int> after;
    };
    // A reader that appended while it went would leave {0} after [0,"2",4]; the old list must
    // survive whole instead. 4294967296 is 2 to the 32nd and would truncate to 0 if narrowed
    // unchecked.
    const std::vector<int> keep = {5, 13, 4};
    const Case cases[] = {
        {R"({"listLockBG":[0,2,4,6]})", true, {0, 2, 4, 6}},
        {R"({"listLockBG":[]})", true, {}},
        {R"({})", true, keep},
        {R"({"listLockBG":[0,"2",4]})", false, keep},
        {R"({"listLockBG":[0,2.5]})", false, keep},
        {R"({"listLockBG":[0,4294967296]})", false, keep},
        {R"({"listLockBG":[[1]]})", false, keep},
        {R"({"listLockBG":"0,2,4,6"})", false, keep},
        {R"({"listLockBG":{"0":1}})", false, keep},
    };
    for (const Case& c : cases) {
        std::vector<int> out = keep;
        std::string problem;
        EXPECT_EQ(ReadField(*ParseJson(c.json, nullptr), "listLockBG", out, &problem), c.ok) << c.json;
        EXPECT_EQ(out, c.after) << c.json;
        if (!c.ok) {
            EXPECT_NE(problem.find("listLockBG"), std::string::npos) << problem;
        }
    }
}

TEST(JsonTest, ProblemsSayWhatWasFoundAndWhatWasWanted) {
    ordered_json obj = *ParseJson(R"({"isMusic":"yes","diys":3})", nullptr);
    bool isMusic = true;
    std::vector<int> list;
    std::string problem;
    ReadField(obj, "isMusic", isMusic, &problem);
    EXPECT_EQ(problem, R"(field "isMusic" is a string, expected a boolean)");
    // The same string is passed again, so the new message has to replace the previous one rather
    // than be added to it.
    ReadField(obj, "diys", list, &problem);
    EXPECT_EQ(problem, R"(field "diys" is a number, expected an array of integers)");
}

} // namespace
} // namespace qz
