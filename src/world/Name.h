#pragma once

#include <random>
#include <string>
#include <vector>

// Pronounceable names built from random syllables in a compact letter code.
class Name {
public:
    static const std::vector<char> kVowels;
    static const std::vector<char> kConsonants;

    explicit Name(unsigned int seed);

    std::string generate();
    std::string syllable();
    char random_from_vector(std::vector<char> const& table);
    bool acceptable(std::string const& code) const;
    std::string render(std::string const& code) const;

private:
    std::mt19937 rng;
};
