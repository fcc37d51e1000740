/*
 * Runs a table of numbers through both ways of writing them, Grouped and Counter, in English and
 * Russian. The language is a global setting, so it is set anew for each row before the two results
 * are compared.
 */
#include "engine/gui/texts.h"

#include "support/engine_test.h"

namespace gm {
namespace {

using NumberTexts = EngineTest;

TEST_F(NumberTexts, GroupByTheLanguagesRuleWithTwoDigitsAtLeast) {
    struct Case {
        Language language;
        long long value;
        const char* grouped;
        const char* counter;
    };
    const Case cases[] = {
        {Language::english, 1100, "1,100", "1,100"},
        {Language::russian, 1100, "1 100", "1 100"},
        {Language::english, 1234567, "1,234,567", "1,234,567"},
        {Language::russian, -12345, "-12 345", "-12345"},
        {Language::english, 999, "999", "999"},
        {Language::english, 10, "10", "10"},
        {Language::english, 9, "09", "9"},
        {Language::russian, 0, "00", "0"},
        {Language::english, -5, "-05", "-5"},
    };
    for (const Case& test : cases) {
        Texts::SetLanguage(test.language);
        EXPECT_EQ(Texts::Grouped(test.value), test.grouped) << test.value;
        EXPECT_EQ(Texts::Counter(test.value), test.counter) << test.value;
    }
}

}  // namespace
}  // namespace gm
