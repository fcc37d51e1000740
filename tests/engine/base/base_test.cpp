/*
 * Pins down the small value helpers: rounding and limits of numbers, searches in sorted lists,
 * seeded random draws, text and colours, typed values and the calendar. The cases stand alone,
 * except that Random and Calendar keep their state between calls, so a case seeds or sets them
 * before it reads them.
 */
#include <gmock/gmock.h>

#include "engine/base/calendar.h"
#include "engine/core.h"

namespace gm {
namespace {

using testing::ElementsAre;

TEST(Numbers, FollowTheRulesThatTheGameLeansOn) {
    EXPECT_EQ(RoundToInt(0.5f), 0);
    EXPECT_EQ(RoundToInt(1.5f), 2);
    EXPECT_EQ(RoundToInt(-2.5f), -2);
    EXPECT_EQ(ToInt(-1.9f), -1);
    EXPECT_EQ(ToInt(NAN), 0);
    EXPECT_EQ(ToInt(1e20f), INT32_MAX);
    EXPECT_EQ(Clamp(0, 5, 1), 5);
    EXPECT_EQ(Lerp(1.f, 3.f, 7), 3);
    EXPECT_EQ(Normalized({}), Vec2());
    EXPECT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_EQ(Rotated({1, 0}, 90), Vec2(0, 1));
}

TEST(Numbers, SumsAndDifferencesStopAtTheIntLimits) {
    constexpr int kMost = INT_MAX, kLeast = INT_MIN;
    // The rows stand at and just past the limits: 0 - INT_MIN would be one more than INT_MAX and
    // stops there, while -1 - INT_MAX is exactly INT_MIN.
    const struct {
        int a, b, sum, difference;
    } cases[] = {
        {2, 3, 5, -1},
        {-7, 4, -3, -11},
        {kMost - 100, 100, kMost, kMost - 200},
        {kMost - 100, 101, kMost, kMost - 201},
        {kMost, kMost, kMost, 0},
        {kLeast + 5, -6, kLeast, kLeast + 11},
        {kLeast, kLeast, kLeast, 0},
        {0, kLeast, kLeast, kMost},
        {kMost, kLeast, -1, kMost},
        {-1, kMost, kMost - 1, kLeast},
    };
    for (const auto& [a, b, sum, difference] : cases) {
        EXPECT_EQ(SaturatingAdd(a, b), sum) << a << " + " << b;
        EXPECT_EQ(SaturatingSub(a, b), difference) << a << " - " << b;
    }
}

TEST(Numbers, AFadeByRepeatedBlendingEnds) {
    Color color = Color::kWhite;
    // Each blend leaves 0.9 of the distance, about 7e-10 of it after 200, and the result must
    // equal grey exactly instead of stopping just short.
    for (int frame = 0; frame < 200; ++frame) color = Lerp(color, Color::kGrey, 0.1f);
    EXPECT_EQ(color, Color::kGrey);
}

TEST(Lists, SortedPlacesAreThoseOfTheStandardSearches) {
    RandomStream random(7);
    for (int size = 0; size < 40; ++size) {
        std::vector<float> sorted(static_cast<size_t>(size));
        // Few values, so that many are equal.
        for (float& value : sorted) value = static_cast<float>(random.Int(0, 9));
        std::ranges::sort(sorted);
        for (float value = -1; value <= 10; value += 0.5f) {
            EXPECT_EQ(LowerBound(sorted, value), std::ranges::lower_bound(sorted, value) - sorted.begin())
                << size << " " << value;
            EXPECT_EQ(UpperBound(sorted, value), std::ranges::upper_bound(sorted, value) - sorted.begin())
                << size << " " << value;
        }
    }
}

TEST(RandomStream, KeepsToItsRangeAndReplays) {
    RandomStream stream(7);
    RandomStream twin(7);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int drawn = stream.Int(-1, 3);
        ASSERT_EQ(drawn, twin.Int(-1, 3));
        seen.insert(drawn);
    }
    // The upper end is left out, so 3 never comes; an empty range such as 4 to 4 gives its start.
    EXPECT_THAT(seen, ElementsAre(-1, 0, 1, 2));
    EXPECT_EQ(stream.Int(4, 4), 4);
}

TEST(RandomStream, AScriptedRollComesOutAsToldAndShiftsNoOtherDraw) {
    Random::Seed(3);
    const float first = Random::Value();
    const float second = Random::Value();

    Random::Seed(3);
    {
        const ScriptedRolls rolls{{"shot", 1}};
        EXPECT_EQ(Random::Roll("shot"), 1);
        // The scripted roll still uses up one draw, so the next value is the second of the seed
        // and not the first.
        EXPECT_EQ(Random::Value(), second);
        // The script answers 1 again, which is not below 0.99, and both calls count as rolls.
        EXPECT_FALSE(Random::Chance("shot", 0.99f));
        EXPECT_EQ(rolls.TimesRolled("shot"), 2);
    }
    Random::Seed(3);
    EXPECT_EQ(Random::Roll("shot"), first) << "the script ends with its scope";
}

TEST(Strings, FormatNumbers) {
    // As a float 2.675 is slightly less than that, yet it gives 2.68, so the rounding works on the
    // decimal digits. 2.5 becomes 3 here, while RoundToInt takes halves to the even neighbour. A
    // rounded zero loses its minus, and Fill leaves marks without an argument as they are.
    const std::pair<std::string, std::string> cases[] = {
        {ToText(0.1f + 0.2f), "0.3"},
        {ToText(100.f), "100"},
        {ToText(1.f / 3), "0.3333333"},
        {FixedText(2.675f, 2), "2.68"},
        {FixedText(-0.01f, 1), "0.0"},
        {FixedText(2.5f, 0), "3"},
        {ShortText(1.50f, 2), "1.5"},
        {ShortText(100, 2), "100"},
        {GroupedText(-123456, " "), "-123 456"},
        {Fill("{1} of {0} {2} {", 3, "a"), "a of 3 {2} {"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

TEST(Strings, ReadOnlyWholeNumbersAndCountCharacters) {
    EXPECT_EQ(ParseInt(" -12 "), -12);
    for (const char* bad : {"", "1x", "1.5", "99999999999"}) EXPECT_FALSE(ParseInt(bad)) << bad;
    EXPECT_FALSE(ParseFloat("nan"));
    EXPECT_THAT(Split("a::b:", ':'), ElementsAre("a", "", "b", ""));
    // Characters are counted, not bytes: the two Cyrillic letters take two bytes each in UTF-8.
    EXPECT_EQ(CharCount("Ёж x"), 4);
    EXPECT_EQ(FirstChars("Ёжик", 2), "Ёж");
    EXPECT_EQ(ToUpper("ёжik"), "ЁЖIK");
    EXPECT_EQ(Color::Parse("#f80"), Color::Parse("#FF8800FF"));
    EXPECT_EQ(Color::Parse("RED"), Color::kRed);
    EXPECT_FALSE(Color::Parse("#12345"));
}

enum class Suit { none = -1, hearts, _spades = 90 };

TEST(Values, TakeOnlyWhatFits) {
    EXPECT_EQ(EnumName(Suit::none), "none");
    EXPECT_EQ(Value("_spades").As<Suit>(), Suit::_spades);
    // No Suit has the value 5, which lies in the gap between 0 and 90.
    EXPECT_FALSE(Value(5).As<Suit>());
    EXPECT_EQ(Value(2).As<float>(), 2.f);
    EXPECT_FALSE(Value(2.f).As<int>());
    EXPECT_FALSE(Value(256).As<std::uint8_t>());
    EXPECT_FALSE(Value(Vec2(0, INFINITY)).As<Vec2>());
    EXPECT_FALSE(Value(Value::List{1, "two"}).As<std::vector<int>>());
}

TEST(Calendar, CanBeMovedAcrossAYear) {
    Calendar::Set({2024, 12, 31, 23, 59, 30});
    EXPECT_EQ(Calendar::Now().DayOfYear(), 366);
    // 23:59:30 plus 40 s is ten seconds into the new year; 2024 is a leap year, hence the 366
    // before it.
    Calendar::Tick(40);
    EXPECT_EQ(Calendar::Now().year, 2025);
    EXPECT_EQ(Calendar::Now().DayOfYear(), 1);
}

}  // namespace
}  // namespace gm
