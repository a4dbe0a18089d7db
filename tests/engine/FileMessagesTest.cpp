// What is said about a file reaches a terminal: a few lines, and none of the
// file's bytes that a terminal would act on.
#include "engine/FileMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Bytes {
    char const* name;
    std::string text;
    std::string shown;
};

TEST(FileMessages, ShowsPrintableTextAsItIsAndEscapesEveryOtherByte) {
    for (Bytes const& c : {
             Bytes{"plain", "up = W, Return \\ [x]", "up = W, Return \\ [x]"},
             Bytes{"terminal escape", "\x1b[2Jred", "\\x1b[2Jred"},
             Bytes{"tab, return, DEL", "a\tb\r\x7f", "a\\x09b\\x0d\\x7f"},
             Bytes{"NUL", std::string("a\0b", 3), "a\\x00b"},
             Bytes{"UTF-8",
                   "Gr\xC3\xB6\xC3\x9F"
                   "e \xE2\x9C\x93 \xF0\x9F\x9A\x80",
                   "Gr\xC3\xB6\xC3\x9F"
                   "e \xE2\x9C\x93 \xF0\x9F\x9A\x80"},
             Bytes{"C1 control (CSI)",
                   "\xC2\x9B"
                   "31m",
                   "\\xc2\\x9b31m"},
             Bytes{"first printable past C1", "\xC2\xA0", "\xC2\xA0"},
             Bytes{"lone lead byte", "\xC3", "\\xc3"},
             Bytes{"lone continuation", "\x80z", "\\x80z"},
             Bytes{"overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
             Bytes{"overlong three bytes", "\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
             Bytes{"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
             Bytes{"past U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
             Bytes{"cut off at the end", "\xF0\x9F\x9A", "\\xf0\\x9f\\x9a"},
         }) {
        EXPECT_EQ(FileMessages::printable(c.text), c.shown) << c.name;
    }
}

// The earliest lines of the file are the ones shown, whatever order they
// were found in, and the rest are counted.
TEST(FileMessages, ShowsTheEarliestLinesAndCountsTheRest) {
    FileMessages few("a.ini", 3);
    few.add(7, "late");
    few.add(2, "second");
    few.add(9, "later");
    few.add(2, "second again");
    few.add(1, "first \x1b");
    EXPECT_EQ(few.lines(), (std::vector<std::string>{"a.ini:1: first \\x1b", "a.ini:2: second",
                                                     "a.ini:2: second again",
                                                     "a.ini: 2 more messages not shown"}));
    FileMessages all("b.ini", 3);
    all.add(4, "d");
    all.add(3, "c");
    all.add(5, "e");
    EXPECT_EQ(all.lines(), (std::vector<std::string>{"b.ini:3: c", "b.ini:4: d", "b.ini:5: e"}));
}

}  // namespace
