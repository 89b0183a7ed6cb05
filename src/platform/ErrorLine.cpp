/*
 * Prints one-line messages and makes outside text fit for them. quote and escape both rely on
 * escaped, which limits the length and replaces control characters, and they add the dots when it
 * reports a cut.
 */
#include "platform/ErrorLine.h"

#include <cstdio>

namespace {

void appendHex(std::string& out, unsigned char c) {
    static const char hexDigits[] = "0123456789abcdef";
    out += "\\x";
    out += hexDigits[c >> 4];
    out += hexDigits[c & 0xf];
}

bool continuesCharacter(unsigned char c) {
    return (c & 0xc0) == 0x80;
}

} // namespace

void ErrorLine::print(const std::string& line) {
    std::fprintf(stderr, "mirelock: %s\n", line.c_str());
}

std::string ErrorLine::quote(const std::string& text, char quote) {
    bool cut = false;
    const std::string shown = escaped(text, quote, cut);
    return quote + shown + quote + (cut ? "..." : "");
}

std::string ErrorLine::escape(const std::string& text) {
    bool cut = false;
    // A quote of 0 means no quote character is escaped.
    const std::string shown = escaped(text, 0, cut);
    return cut ? shown + "..." : shown;
}

std::string ErrorLine::escaped(const std::string& text, char quote, bool& cut) {
    // The limit counts bytes before escaping, so 200 newlines come out as 400 characters.
    std::size_t shown = text.size() < longestText ? text.size() : longestText;
    // Never cut a character of several bytes in two.
    while (shown < text.size() && shown > 0 && continuesCharacter((unsigned char)text[shown])) {
        // A three-byte character starting at byte 199 is dropped whole: byte 200 continues it, so
        // shown falls to 199.
        shown--;
    }
    std::string quoted;
    for (std::size_t index = 0; index < shown; index++) {
        const unsigned char c = (unsigned char)text[index];
        const unsigned char next = index + 1 < shown ? (unsigned char)text[index + 1] : 0;
        if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c == '\\' || (quote != 0 && c == (unsigned char)quote)) {
            quoted += '\\';
            quoted += (char)c;
        } else if (c < 0x20 || c == 0x7f) {
            appendHex(quoted, c);
        } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
            // U+0080 to U+009F, the second set of control characters, in UTF-8.
            appendHex(quoted, c);
            appendHex(quoted, next);
            // The second byte is already written, so the loop must not meet it again.
            index++;
        } else {
            quoted += (char)c;
        }
    }
    cut = shown < text.size();
    return quoted;
}
