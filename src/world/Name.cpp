/*
 * Builds a name in two stages: generate() strings random syllables into a code with one character
 * per sound, redraws it until acceptable() agrees, and render() spells it out. All draws come from
 * the one generator, so a seed fixes the sequence of names.
 */
#include "world/Name.h"

#include <cctype>

// Order is weight here: the first of the ten vowels comes up about 32% of the time, the last about
// 5%.
const std::vector<char> Name::kVowels{'e', 'a', 'i', 'o', 'u', 'I', 'U', 'A', 'E', 'O'};
const std::vector<char> Name::kConsonants{'s', 'r', 'n', 't', 'l',  'k', 'd', 'g', 'p',
                                          'm', 'b', 'S', 'C', '\'', 'v', 'z', 'y'};

namespace {

// Upper-case codes and the apostrophe sit below 'a' in ASCII.
bool mark(char code) { return code < 'a'; }

// Null means that the code stands for itself.
char const* group(char code) {
    switch (code) {
    case 'A':
        return "ai";
    case 'C':
        return "ch";
    case 'E':
        return "ei";
    case 'I':
        return "ie";
    case 'N':
        return "ng";
    case 'O':
        return "or";
    case 'S':
        return "sh";
    case 'U':
        return "ou";
    default:
        return nullptr;
    }
}

}  // namespace

Name::Name(unsigned int seed) : rng(seed) {}

std::string Name::generate() {
    double const u = std::uniform_real_distribution<double>(0.0, 0.999)(rng);
    // Gives 4 to 9 codes, short ones more often: u = 0.5 gives 5. The last syllable may overshoot
    // this.
    const std::size_t length = 4 + static_cast<std::size_t>(6 * (u * u));
    std::string code;
    do {
        code.clear();
        while (code.size() < length) {
            code += syllable();
        }
    } while (!acceptable(code));
    return render(code);
}

std::string Name::syllable() {
    double const p = std::uniform_real_distribution<double>(0.0, 0.999)(rng);
    std::string letters;
    // About 70% of syllables are closed on both sides; the two shorter forms share the rest
    // equally.
    if (p < 0.7) {
        letters += random_from_vector(kConsonants);
        letters += random_from_vector(kVowels);
        letters += random_from_vector(kConsonants);
    } else if (p < 0.85) {
        letters += random_from_vector(kVowels);
        letters += random_from_vector(kConsonants);
    } else {
        letters += random_from_vector(kConsonants);
        letters += random_from_vector(kVowels);
    }
    return letters;
}

char Name::random_from_vector(std::vector<char> const& table) {
    // Squaring the draw favours the front of the table, where the common letters are.
    double const u = std::uniform_real_distribution<double>(0.0, 0.999)(rng);
    // The table must not be empty. Keeping u to 0.999 holds the index below its size: 17 entries
    // give at most 16.
    return table[static_cast<std::size_t>(static_cast<double>(table.size()) * (u * u))];
}

bool Name::acceptable(std::string const& code) const {
    for (std::size_t i = 1; i < code.size(); ++i) {
        if (mark(code[i - 1]) && mark(code[i])) {
            return false;
        }
    }
    return true;
}

std::string Name::render(std::string const& code) const {
    std::string name;
    for (char c : code) {
        if (char const* letters = group(c)) {
            name += letters;
        } else {
            name += c;
        }
    }
    // One removal per end is enough, since acceptable() rules out neighbouring apostrophes. It
    // comes before the capital so that a letter receives it: "'aSek" becomes "Ashek".
    if (!name.empty() && name.front() == '\'') {
        name.erase(0, 1);
    }
    if (!name.empty() && name.back() == '\'') {
        name.pop_back();
    }
    if (!name.empty()) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return name;
}
