/*
 * Checks name generation from its parts up: rendering a letter code, rejecting bad codes, weighted
 * letter draws, syllable shapes and whole names. A code is plain text in which a capital stands
 * for a letter group, and rendering spells it out.
 */
#include "world/Name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

TEST(Name, SeedOf491263GeneratesBouled) { EXPECT_EQ(Name(491263).generate(), "Bouled"); }

TEST(Name, RendersTheLetterCode) {
    // Rendering and accepting depend only on the code passed in, so the seed is irrelevant here.
    const Name name(0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"'abo'", "Abo"}, {"kaSe", "Kashe"},
        {"Ulo", "Oulo"},  {"bUled", "Bouled"},
        {"ko'e", "Ko'e"}, {"ANEIOSCU", "Aingeiieorshchou"},
        {"''ab", "'ab"},  {"Sa'", "Sha"},
        {"'", ""},        {"", ""},
        {"zyx", "Zyx"},
    };
    for (auto const& [code, rendered] : cases) {
        // Capitals expand, so S becomes sh and U becomes ou. One apostrophe is dropped at each end
        // before the first letter is capitalised, which is why two leading ones leave one behind.
        EXPECT_EQ(name.render(code), rendered) << code;
    }
}

TEST(Name, RejectsCodesWhereTwoMarksMeet) {
    const Name name(0);
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},        {"S", true},       {"'", true},   {"Sa", true},  {"ko'e", true},
        {"aSe'", true},    {"SA", false},     {"C'", false}, {"'E", false}, {"aS'", false},
        {"tebUSo", false}, {"tebUlSo", true}, {"''", false},
    };
    for (auto const& [code, accepted] : cases) {
        // Capitals and apostrophes count as marks, and two in a row are refused: tebUSo fails,
        // while the plain l in tebUlSo separates them.
        EXPECT_EQ(name.acceptable(code), accepted) << code;
    }
}

TEST(Name, DrawsFromTheFrontOfTheTableMoreOften) {
    Name name(2024);
    std::map<char, int> vowels;
    std::map<char, int> consonants;
    // With this many draws the standard deviation of the share of e is about 0.001, well inside
    // its margin of 0.005.
    constexpr int kDraws = 200000;
    for (int i = 0; i < kDraws; ++i) {
        ++vowels[name.random_from_vector(Name::kVowels)];
        ++consonants[name.random_from_vector(Name::kConsonants)];
    }
    EXPECT_NEAR(vowels['e'] / double(kDraws), 0.317, 0.005);
    EXPECT_NEAR(vowels['O'] / double(kDraws), 0.050, 0.003);
    EXPECT_NEAR(consonants['s'] / double(kDraws), 0.243, 0.005);
    EXPECT_NEAR(consonants['y'] / double(kDraws), 0.029, 0.002);
}

TEST(Name, SyllablesHoldOneVowelBetweenOrBesideConsonants) {
    Name name(7);
    auto const vowel = [](char c) {
        return std::find(Name::kVowels.begin(), Name::kVowels.end(), c) != Name::kVowels.end();
    };
    std::map<std::string, int> shapes;
    for (int i = 0; i < 5000; ++i) {
        std::string shape;
        for (char c : name.syllable()) {
            shape += vowel(c) ? 'V' : 'C';
        }
        ++shapes[shape];
    }
    // Has to come before the lookups below, because operator[] would add a missing shape and hide
    // its absence.
    EXPECT_EQ(shapes.size(), 3u);
    // The three weights 0.7, 0.15 and 0.149 add up to 0.999, so each is divided by that sum.
    EXPECT_NEAR(shapes["CVC"] / 5000.0, 0.7 / 0.999, 0.03);
    EXPECT_NEAR(shapes["VC"] / 5000.0, 0.15 / 0.999, 0.02);
    EXPECT_NEAR(shapes["CV"] / 5000.0, 0.149 / 0.999, 0.02);
}

TEST(Name, GeneratedNamesAreCapitalisedAndTrimmed) {
    for (unsigned int seed = 0; seed < 500; ++seed) {
        const std::string name = Name(seed).generate();
        ASSERT_GE(name.size(), 2u) << seed;
        // The cast is needed because isupper is undefined for negative char values.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name.front()))) << name;
        EXPECT_NE(name.back(), '\'') << name;
        EXPECT_EQ(name.find("''"), std::string::npos) << name;
        for (std::size_t i = 1; i < name.size(); ++i) {
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(name[i])) || name[i] == '\'')
                << name;
        }
    }
}
