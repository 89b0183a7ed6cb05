#pragma once

#include <string>

// The game's one-line messages on stderr, "mirelock: ..." with any outside text quoted so
// that it can neither break the line nor flood the terminal.
class ErrorLine {
  public:
    // Prints "mirelock: " and the line.
    static void print(const std::string& line);
    // The same unless the line is empty: the checks that report a problem say nothing when
    // all is well.
    static void printAny(const std::string& line) {
        if (!line.empty()) {
            print(line);
        }
    }
    // The text between quote characters, every control character, backslash and the quote
    // itself written as an escape (\n, \\, \x1b), cut after longestText characters with "..."
    // after the closing quote.
    static std::string quote(const std::string& text, char quote = '"');

    // The same escapes and cut without the quotes: for a line that lists several texts.
    static std::string escape(const std::string& text);

    static const std::size_t longestText = 200;

  private:
    // The text's first longestText bytes with their escapes; cut tells whether more followed.
    static std::string escaped(const std::string& text, char quote, bool& cut);
};
