#pragma once

#include "engine/Text.h"

#include <string>
#include <vector>

class Graphics;

// A vertical list of text entries with a cursor; the owner feeds it the input.
class Menu {
public:
    explicit Menu(std::string const& font);

    void add_entry(std::string const& entry);
    void next();
    void prev();
    void select(unsigned int index);
    unsigned int selected() const;
    void draw(Graphics& graphics, int x, int y) const;

private:
    Text text;
    unsigned int current = 0;
    std::vector<std::string> entries;
};
