/*
 * Turns digits into a number under a caller's limit, refusing everything else.
 */
#include "store/NumberText.h"

bool NumberText::parse(const std::string& text, unsigned long long largest,
                       unsigned long long& value) {
    if (text.empty()) {
        return false;
    }
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        // value is at most largest before this step, so largest times ten plus nine has to fit the
        // type, as it does for seeds.
        value = value * 10 + (unsigned long long)(c - '0');
        // Checked at every digit, so no length of text can overflow the value.
        if (value > largest) {
            return false;
        }
    }
    return true;
}

bool NumberText::parseSeed(const std::string& text, unsigned int& seed) {
    unsigned long long value = 0;
    // 4294967296 is refused here, so the cast loses nothing, and seed is left unchanged on
    // failure.
    if (!parse(text, largestSeed, value)) {
        return false;
    }
    seed = (unsigned int)value;
    return true;
}
