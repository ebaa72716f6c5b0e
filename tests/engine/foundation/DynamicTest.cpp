/*
 * Checks the dynamic value type by building values from JSON text and from code, then reading them
 * back through serialisation, lookups, conversions and equality. Two rules run through the cases:
 * records keep insertion order, and arrays and records are handles to shared storage, so a copied
 * handle writes into the same container until clone() is used. On a plain integer, reads by key or
 * index answer empty while writes throw. Every test builds its own values, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Dynamic.h"
#include "PixError.h"

TEST(Dynamic, RecordRoundTripsThroughJsonWithKeyOrder) {
    const std::string text =
        R"({"song":{"zeta":1,"alpha":2.5,"mid":[1,"two",null,true,{"b":1,"a":2}],"empty":{},"none":[]},"last":"x"})";
    Dynamic d = Dynamic::parseJson(text);
    EXPECT_EQ(d.toJson(), text);
    EXPECT_EQ(d["song"].keys(), (std::vector<std::string>{"zeta", "alpha", "mid", "empty", "none"}));
    EXPECT_TRUE(d["song"]["zeta"].isInt());
    EXPECT_TRUE(d["song"]["alpha"].isFloat());

    // A record built in code keeps its insertion order too, and replacing a key keeps its place.
    Dynamic r = Dynamic::record({{"timestamp", 1}, {"keyPresses", Dynamic::array()}});
    r["songName"] = "Tutorial";
    r["timestamp"] = 5;
    EXPECT_EQ(r.toJson(), R"({"timestamp":5,"keyPresses":[],"songName":"Tutorial"})");
}

TEST(Dynamic, LargeRecordsKeepOrderAndLookups) {
    Dynamic r = Dynamic::record();
    // Key and value add up to 39 on every pass, so key "0" holds 39 and key "19" holds 20. The
    // keys go in from "39" down to "0", an order that sorting would not give.
    for (int i = 0; i < 40; i++) r[std::to_string(39 - i)] = i;
    EXPECT_EQ(r.size(), 40u);
    EXPECT_EQ(r.keys().front(), "39");
    EXPECT_EQ(r.get("0").asInt(), 39);
    EXPECT_TRUE(r.remove("20"));
    EXPECT_FALSE(r.has("20"));
    EXPECT_EQ(r.get("19").asInt(), 20);
    // Key "20" was at index 19 and "19" at index 20. Removal must close the gap without
    // reordering, which moves "19" down to index 19.
    EXPECT_EQ(r.keys()[19], "19");
}

TEST(Dynamic, NumbersInJson) {
    Dynamic d = Dynamic::parseJson(R"([1, -2147483648, 2147483648, 1.0, 1e2, 0.1])");
    EXPECT_TRUE(d.at(0).isInt());
    EXPECT_TRUE(d.at(1).isInt());
    EXPECT_TRUE(d.at(2).isFloat()) << "beyond 32 bits";
    EXPECT_TRUE(d.at(3).isFloat());
    // A float with no fraction prints without a decimal point, so 1.0 comes out as 1 and would
    // parse back as an int: the text keeps the value but not the kind.
    EXPECT_EQ(d.toJson(), "[1,-2147483648,2147483648,1,100,0.1]");
    Dynamic nonFinite = Dynamic::array({NAN, INFINITY, 0.5});
    // JSON has no literal for NaN or infinity, so both are written as null.
    EXPECT_EQ(nonFinite.toJson(), "[null,null,0.5]");
}

TEST(Dynamic, NullAbsentAndEmptyStayDistinct) {
    Dynamic d = Dynamic::parseJson(R"({"a":null,"b":""})");
    // find() gives a pointer and so separates a stored null from a missing key; get() answers null
    // for both.
    ASSERT_NE(d.find("a"), nullptr);
    EXPECT_TRUE(d.find("a")->isNull());
    EXPECT_EQ(d.find("c"), nullptr);
    EXPECT_TRUE(d.get("c").isNull());
    EXPECT_TRUE(d.get("b").isString());
    EXPECT_EQ(d.get("b").str(), "");
    EXPECT_FALSE(d.has("c"));
    EXPECT_TRUE(d.has("a"));
    EXPECT_EQ(d.toJson(), R"({"a":null,"b":""})");
}

TEST(Dynamic, ContainersAreSharedUntilCloned) {
    Dynamic song = Dynamic::parseJson(R"({"notes":[{"sectionNotes":[]}]})");
    Dynamic section = song["notes"][0];
    // The section is a second handle to the record inside the song, so the push must show up in
    // the song's own text.
    section["sectionNotes"].push(Dynamic::array({0, 1, 0}));
    EXPECT_EQ(song.toJson(), R"({"notes":[{"sectionNotes":[[0,1,0]]}]})");

    Dynamic copy = song.clone();
    // The write goes through an array into a record inside it. A clone that copied just the outer
    // record would let it reach the original song.
    copy["notes"][0]["mustHit"] = true;
    EXPECT_FALSE(song["notes"][0].has("mustHit"));
    EXPECT_FALSE(copy == song);
    EXPECT_TRUE(section == song["notes"][0]);
}

TEST(Dynamic, TextForms) {
    EXPECT_EQ(Dynamic().toString(), "null");
    EXPECT_EQ(Dynamic(2.0).toString(), "2");
    EXPECT_EQ(Dynamic(true).toString(), "true");
    EXPECT_EQ(Dynamic(-3).toString(), "-3");
    EXPECT_EQ(Dynamic::array({1, 0.5, Dynamic()}).toString(), "[1,0.5,null]");
    EXPECT_EQ(Dynamic::record({{"a", 1}, {"b", "x"}}).toString(), "{ a : 1, b : x }");
}

TEST(Dynamic, ConversionsAndEquality) {
    // Conversion to int cuts towards zero: -2.9 gives -2, where rounding down would give -3.
    EXPECT_EQ(Dynamic(2.9).asInt(), 2);
    EXPECT_EQ(Dynamic(-2.9).asInt(), -2);
    EXPECT_EQ(Dynamic(3).asFloat(), 3.0);
    EXPECT_TRUE(std::isnan(Dynamic("x").asFloat()));
    EXPECT_FALSE(Dynamic().asBool());
    // Ints and floats compare by numeric value, but a number never equals its text form.
    EXPECT_TRUE(Dynamic(1) == Dynamic(1.0));
    EXPECT_FALSE(Dynamic(1) == Dynamic("1"));
    EXPECT_TRUE(Dynamic("a") == Dynamic(std::string("a")));
    EXPECT_TRUE(Dynamic() == Dynamic(nullptr));
    EXPECT_FALSE(Dynamic::array() == Dynamic::array()) << "containers compare by identity";
    EXPECT_TRUE(Dynamic(int64_t(5)).isInt());
    EXPECT_TRUE(Dynamic(int64_t(1) << 40).isFloat());
    auto payload = std::make_shared<int>(7);
    Dynamic o = Dynamic::opaque(payload);
    // An opaque value remembers the type it was stored with; asking for another type gives null
    // instead of a reinterpreted pointer.
    EXPECT_EQ(o.opaqueAs<int>(), payload);
    EXPECT_EQ(o.opaqueAs<double>(), nullptr);
}

TEST(Dynamic, PrettyPrintAndEscapes) {
    Dynamic d =
        Dynamic::record({{"a", Dynamic::array({1, 2})}, {"s", "q\"\\\n\t\x01é"}, {"e", Dynamic::array()}});
    EXPECT_EQ(d.toJson("\t"),
              "{\n\t\"a\": [\n\t\t1,\n\t\t2\n\t],\n\t\"s\": \"q\\\"\\\\\\n\\t\\u0001é\",\n\t\"e\": []\n}");
    EXPECT_EQ(Dynamic::parseJson(d.toJson("\t")).toJson(), d.toJson());
}

TEST(Dynamic, BadJsonThrowsWithPosition) {
    for (const char* bad : {"{\"a\":}", "[1,2", "{} x", "", "{'a':1}"}) {
        try {
            Dynamic::parseJson(bad);
            // Reached only when the parser accepts the bad text; without it such a case would pass
            // silently, as the catch block would not run.
            ADD_FAILURE() << "no error for " << bad;
        } catch (const PixJsonError& e) {
            EXPECT_NE(std::string(e.what()).find("line"), std::string::npos) << e.what();
        }
    }
}

TEST(Dynamic, WrongKindAccessThrowsOrAnswersEmpty) {
    Dynamic n = 5;
    EXPECT_THROW(n["x"] = 1, PixError);
    EXPECT_THROW(n.push(1), PixError);
    EXPECT_TRUE(n.get("x").isNull());
    EXPECT_TRUE(n.at(3).isNull());
    EXPECT_EQ(n.size(), 0u);
    Dynamic a = Dynamic::array();
    // Writing past the end grows an array and fills the gap with nulls: index 2 on an empty array
    // gives three elements.
    a[2] = "c";
    EXPECT_EQ(a.toJson(), R"([null,null,"c"])");
}

TEST(Dynamic, DeepNestingIsRefusedNotACrash) {
    std::string deep(100000, '[');
    EXPECT_THROW(Dynamic::parseJson(deep + std::string(100000, ']')), PixJsonError);
    // The depth limit must lie somewhere from 500 levels, which still parse, to below 100000,
    // which are refused with an ordinary parse error.
    std::string ok = std::string(500, '[') + std::string(500, ']');
    EXPECT_EQ(Dynamic::parseJson(ok).toJson(), ok);
}
