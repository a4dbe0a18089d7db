/*
 * Keeps a cursor on a list of rows and draws both through Text; moves past either end and
 * selections out of range leave it in place.
 */
#include "engine/Menu.h"

Menu::Menu(std::string const& font) : text(font, 8, 16) {}

void Menu::add_entry(std::string const& entry) { entries.push_back(entry); }

void Menu::next() {
    // Adding to `current` avoids size() - 1, which would wrap around for an empty list.
    if (current + 1 < entries.size()) ++current;
}

void Menu::prev() {
    if (current > 0) --current;
}

void Menu::select(unsigned int index) {
    if (index < entries.size()) current = index;
}

unsigned int Menu::selected() const { return current; }

void Menu::draw(Graphics& graphics, int x, int y) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Rows keep a 16-pixel pitch whatever the font.
        int const top = y + 16 * static_cast<int>(i);
        if (i == current) text.draw(graphics, ">", x, top, Text::Alignment::Left);
        text.draw(graphics, entries[i], x + 16, top, Text::Alignment::Left);
    }
}
