#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What is said about the lines of one file, fit for a terminal: at most a
// few lines (kShown for a player), those about the file's earliest lines,
// then one line that counts the rest; and every byte that a terminal would
// act on or cannot show appears escaped ("\x1b"), since the lines quote the
// file. A file of a million bad lines costs a few lines of output and of
// memory.
class FileMessages {
public:
    static constexpr std::size_t kShown = 5;

    FileMessages(std::string file_name, std::size_t shown);
    // Something about line `line` (from 1) of the file.
    void add(std::size_t line, std::string const& what);
    // "FILE:LINE: what" in line order (in the order said within a line),
    // then "FILE: N more messages not shown" when some were left out.
    std::vector<std::string> lines() const;

    // `text` with control bytes, DEL, C1 controls and bytes that are no part
    // of valid UTF-8 written as \xNN; printable UTF-8 is kept.
    static std::string printable(std::string const& text);

private:
    std::string file;
    std::size_t shown;
    // The `shown` earliest, by line and then by the order they came in.
    std::map<std::pair<std::size_t, std::size_t>, std::string> kept;
    std::size_t said = 0;
};
