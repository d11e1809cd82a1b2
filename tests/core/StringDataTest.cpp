/*
 * Checks the lookup of display texts by key in a plist that StringData reads into a shared table.
 * Tests write a plist under the test root or switch to the shipped resources, and then force a
 * reload, since the table otherwise keeps what it read before. Lookups must survive absent keys
 * and unreadable files by giving an empty text. The last tests look at the shipped wording itself.
 */
#include "services/StringData.h"

#include "BuildSettings.h"
#include "CoreTestSupport.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

class StringDataTest : public coretest::CoreTest {
protected:
    // The file must be written before the reload, because the reload makes the shared table follow
    // the new content.
    void load(const std::string& plist) {
        res().write("data/strings.plist", plist);
        StringData::reloadForTests();
    }
};

TEST_F(StringDataTest, TurnsBackslashNIntoLineBreaks) {
    load(coretest::slurp(coretest::fixturePath("strings_escapes.plist")));
    struct Case {
        const char* key;
        const char* expected;
        const char* why;
    };
    // The C++ literals hide one level of escaping. For "escaped_backslash" the file holds two
    // backslashes and an n: the second backslash pairs with the n and becomes a line break, and
    // the first one stays.
    const Case cases[] = {
        {"one_break", "a\nb", "the two characters backslash and n"},
        {"escaped_backslash", "a\\\nb", "a backslash before the pair does not protect it"},
        {"two_breaks", "\n\nx\n", "every occurrence, also at both ends"},
        {"lone_backslash", "a\\b\\", "a backslash not followed by n stays"},
        {"real_break", "line1\nline2", "a real line break stays"},
        {"number", "42", "non-text values are taken as text"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringData::shared()->stringFromKey(c.key), c.expected) << c.why;
}

TEST_F(StringDataTest, MissingKeyIsEmptyAndStaysTheSameEntry) {
    load(coretest::slurp(coretest::fixturePath("strings_escapes.plist")));
    // The results are bound as references so that their addresses can be compared. Two copies
    // would be equal in text but could not show that both lookups reach one entry.
    const std::string& first = StringData::shared()->stringFromKey("no_such_key");
    const std::string& second = StringData::shared()->stringFromKey("no_such_key");
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(&first, &second);
}

TEST_F(StringDataTest, MissingOrBrokenFileGivesAnEmptyTable) {
    StringData::reloadForTests();  // no file in the fresh root
    EXPECT_EQ(StringData::shared()->stringFromKey("load_tip0"), "");
    // The key and part of its text come before the cut, yet nothing of them may reach the table.
    load("<plist><dict><key>a</key><string>x");  // cut short
    EXPECT_EQ(StringData::shared()->stringFromKey("a"), "");
}

TEST_F(StringDataTest, ReadsAnEncryptedTable) {
    const std::string plist = coretest::slurp(coretest::fixturePath("strings_escapes.plist"));
    const auto packed = CryptXXTEA::encryptFile(CryptXXTEA::Bytes(plist.begin(), plist.end()), "ABCDE", "FGHIJ");
    // The reload inside load() already has to decrypt, so the key and sign must be set before it.
    CryptXXTEA::getInstance()->setXXTEAKeyAndSign("ABCDE", 5, "FGHIJ", 5);
    load(std::string(packed.begin(), packed.end()));
    // The expected text has a real line break, so the escape rule must also work on decrypted
    // content.
    EXPECT_EQ(StringData::shared()->stringFromKey("one_break"), "a\nb");
}

// The shipped table holds the texts the start-up scenes ask for.
TEST_F(StringDataTest, ShippedTableHasTheLoadingTips) {
    // The resource root must change before the reload, or the table would be read from the test's
    // own folder.
    eng::FileUtils::getInstance().setResourceRoot(build_settings::kResDir);
    StringData::reloadForTests();
    // Covers the keys load_tip0 to load_tip19. An absent key also reads as empty, so this check
    // catches both a lost entry and a blank one.
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(StringData::shared()->stringFromKey("load_tip" + std::to_string(i)).empty()) << i;
    }
}

// A refusal's text names the cause its code stands for (the codes of the abyss start and reset
// checks, and of taking a board offer: 4 too few pets, any other a full board of work).
TEST_F(StringDataTest, ShippedRefusalsNameTheirOwnCause) {
    eng::FileUtils::getInstance().setResourceRoot(build_settings::kResDir);
    StringData::reloadForTests();
    // The words are fragments to be found anywhere in the text, so the wording around them may
    // change freely.
    const struct {
        const char* key;
        const char* word;  // a word the text must hold
    } rows[] = {
        {"start_abyss_err1", "no such"},  {"start_abyss_err2", "not open"}, {"start_abyss_err3", "fights left"},
        {"start_abyss_err4", "VIT"},      {"reset_abyss_err1", "no such"},  {"reset_abyss_err2", "resets left"},
        {"reset_abyss_err3", "diamonds"}, {"take_offer_err1", "work slot"}, {"take_offer_err2", "pets"},
    };
    for (const auto& r : rows) {
        std::string text = StringData::shared()->stringFromKey(r.key);
        // Text and word are both put in lower case, so "VIT" also matches "Vit". The step through
        // unsigned char is needed because tolower() is undefined for negative values other than
        // EOF, which a plain char can hold.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string word = r.word;
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // text is in lower case by now, so the failure message looks the entry up again to show
        // its real spelling.
        EXPECT_NE(text.find(word), std::string::npos) << r.key << ": \"" << StringData::shared()->stringFromKey(r.key)
                                                      << "\" should say \"" << r.word << "\"";
    }
}

} // namespace
