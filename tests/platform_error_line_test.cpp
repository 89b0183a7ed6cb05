// The one-line messages: whatever text they echo, the line stays one line of bounded length.

#include <gtest/gtest.h>

#include <string>

#include "app/Options.h"
#include "platform/DataDirectory.h"
#include "platform/ErrorLine.h"

namespace {

// Newline and tab have short escapes, other control bytes become \x and two lower-case hex digits,
// and the quote and backslash get a backslash so that escaped text can't be mistaken for raw text.
// The C1 literal is split because C++ would otherwise read the following 31 as part of the hex
// escape.
TEST(ErrorLine, QuotingEscapesWhatWouldBreakOrColourTheLine) {
    const struct {
        const char* name;
        std::string text;
        std::string quoted;
    } cases[] = {
        {"plain", "assets/x.png", "\"assets/x.png\""},
        {"newline", "a\nb", "\"a\\nb\""},
        {"tab", "a\tb", "\"a\\tb\""},
        {"escape sequence", "\x1b[31mred", "\"\\x1b[31mred\""},
        {"carriage return", "a\rb", "\"a\\x0db\""},
        {"delete", "a\x7f", "\"a\\x7f\""},
        {"the quote itself", "say \"hi\"", "\"say \\\"hi\\\"\""},
        {"backslash", "a\\b", "\"a\\\\b\""},
        {"C1 control in UTF-8",
         "a\xc2\x9b"
         "31m",
         "\"a\\xc2\\x9b31m\""},
        {"other UTF-8 kept", "\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},
        {"empty", "", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorLine::quote(c.text), c.quoted) << c.name;
    }
}

TEST(ErrorLine, ALongTextIsCutAndSaysSo) {
    const std::string longText(100000, 'a');
    const std::string quoted = ErrorLine::quote(longText);
    // The dots stand outside the closing quote, so they can't be taken for part of the text.
    EXPECT_EQ(quoted, "\"" + std::string(ErrorLine::longestText, 'a') + "\"...");
    // A character of two bytes at the cut is left out whole.
    std::string accents;
    while (accents.size() < ErrorLine::longestText + 10) {
        accents += "\xc3\xa9";
    }
    // The leading x shifts each two-byte character to an odd offset, so a cut at an even
    // longestText falls inside one.
    const std::string cut = ErrorLine::quote("x" + accents);
    // Six bytes are the two of the last whole character, the quote and the three dots.
    EXPECT_EQ(cut.substr(cut.size() - 6), "\xc3\xa9\"...");
    // The 5 covers two quotes and three dots.
    EXPECT_LE(cut.size(), ErrorLine::longestText + 5);
}

TEST(ErrorLine, TheDataFolderFailureEscapesEveryPlace) {
    const DataDirectory data =
        DataDirectory::locate("/no/such/work\tdir", "/no/such\n\x1b[2Jplace", "");
    ASSERT_FALSE(data.found());
    const std::string line = data.failure();
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    // Finding the escaped form shows that the place is still named, not dropped or stripped.
    EXPECT_NE(line.find("/no/such\\n\\x1b[2Jplace"), std::string::npos) << line;
    EXPECT_NE(line.find("/no/such/work\\tdir"), std::string::npos) << line;
}

TEST(ErrorLine, ACommandLineErrorIsOneShortLineWhateverTheArgument) {
    const std::string huge(100000, 'x');
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"newline in an unknown option", {"--bo\ngus"}},
        {"newline in a stray argument", {"one\ntwo\nthree"}},
        {"terminal escape in a seed", {"--seed", "\x1b[2J"}},
        {"huge seed", {"--seed", huge}},
        {"huge window size", {"--windowed", huge}},
        {"huge unknown option", {"--" + huge}},
    };
    for (const auto& c : cases) {
        // The program name comes first, as in a real argv. The pointers borrow from the strings in
        // c.arguments, which outlive the parse.
        std::vector<const char*> argv = {"mirelock"};
        for (const std::string& argument : c.arguments) {
            argv.push_back(argument.c_str());
        }
        const Options options = Options::parse((int)argv.size(), argv.data());
        ASSERT_EQ(options.action(), Options::Error) << c.name;
        EXPECT_EQ(options.error().find('\n'), std::string::npos) << c.name;
        EXPECT_EQ(options.error().find('\x1b'), std::string::npos) << c.name;
        // The bound is far below the 100000 characters of the huge arguments, so an error that
        // echoed one uncut would fail here.
        EXPECT_LT(options.error().size(), 400u) << c.name;
    }
}

} // namespace
