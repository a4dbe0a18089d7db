#pragma once

#include "engine/UniformInt.h"

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Damages a good file at random for the tests that throw damaged files at a
// reader, the same way for the same seed: bit flips, bytes overwritten,
// inserted or removed, cuts, repeated pieces and, when it is given any, one
// of `pieces` (words of the format) put anywhere.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed, std::vector<std::string> pieces = {})
        : engine(seed), pieces(std::move(pieces)) {}

    // From 1 to `most` mutations of `bytes`.
    std::string damaged(std::string bytes, int most) {
        int const mutations = draw(1, most);
        for (int m = 0; m < mutations; ++m) mutate(bytes);
        return bytes;
    }

    int draw(int low, int high) { return UniformInt(low, high)(engine); }

private:
    void mutate(std::string& bytes) {
        int const at = draw(0, static_cast<int>(bytes.size()));
        auto const index = static_cast<std::size_t>(at);
        switch (draw(0, pieces.empty() ? 5 : 6)) {
        case 0:
            if (index < bytes.size()) bytes[index] ^= static_cast<char>(1 << draw(0, 7));
            break;
        case 1:
            if (index < bytes.size()) bytes[index] = static_cast<char>(draw(0, 255));
            break;
        case 2:
            bytes.insert(index, 1, static_cast<char>(draw(0, 255)));
            break;
        case 3:
            bytes.erase(index, static_cast<std::size_t>(draw(1, 8)));
            break;
        case 4:
            bytes.resize(index);
            break;
        case 5:
            bytes.insert(index, bytes.substr(static_cast<std::size_t>(draw(0, at)), 16));
            break;
        default:
            bytes.insert(
                index,
                pieces[static_cast<std::size_t>(draw(0, static_cast<int>(pieces.size()) - 1))]);
            break;
        }
    }

    std::mt19937 engine;
    std::vector<std::string> pieces;
};
