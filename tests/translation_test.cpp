/*
 * Feeds .po text to a catalogue parser, then checks which of the available languages gets chosen
 * and what the chosen one says. The parser tests build a Catalogue straight from strings held
 * here, so they need no files. The choosing tests pass a list of language codes and expect one of
 * them back, or an empty string for English. The last test loads the real catalogues of po/
 * through Translation::Use. That call and the environment variables set here change state shared
 * by the whole process, so the tests that touch them put English or a cleared environment back at
 * their end.
 */
#include "engine/ui/translation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/resources.h"
#include "tests/case_names.h"

namespace {

using engine::Catalogue;
using engine::Translation;

std::filesystem::path PoFolder() {
    return engine::Resources::Resolve("po");
}

// What a .po file holds and what a catalogue makes of it.
struct PoCase {
    // Becomes part of the test's name, so two cases must not share one.
    std::string Name;
    std::string Po;
    // English text to the translation Find must give; nullopt means Find must return null, which
    // is how a caller knows to keep the English.
    std::map<std::string, std::optional<std::string>> Finds;
};

class CatalogueTest : public ::testing::TestWithParam<PoCase> {};

TEST_P(CatalogueTest, ReadsTheEntriesThatAreTranslated) {
    const Catalogue catalogue(GetParam().Po);
    for (const auto& [english, translated] : GetParam().Finds) {
        // Null stands for no entry, so the check for it is an ASSERT: going on after a failure
        // would dereference a null pointer.
        const std::string* found = catalogue.Find(english);
        if (translated) {
            ASSERT_NE(found, nullptr) << english;
            EXPECT_EQ(*found, *translated);
        } else {
            EXPECT_EQ(found, nullptr) << english;
        }
    }
}

// Some rows prove a rule by what they do not find. Looking up "Spielen" in the first shows that
// lookup runs from English to the translation and not back. In the fuzzy row "Brake" has a msgstr
// and is still left out, while "Park" after it is found, so the fuzzy mark ends with its own
// entry. The row with \r\n shows that Windows line ends do not get into the text.
const std::vector<PoCase> kPoCases = {
    {"one entry", "msgid \"Play\"\nmsgstr \"Spielen\"\n", {{"Play", "Spielen"}, {"Spielen", std::nullopt}}},
    {"the header is no text", "msgid \"\"\nmsgstr \"Language: de\\n\"\n", {{"", std::nullopt}}},
    {"strings run on over lines",
     "msgid \"\"\n\"Crates\\n\"\n\"Reward 400\"\nmsgstr \"\"\n\"Kisten\\n\"\n\"Belohnung 400\"\n",
     {{"Crates\nReward 400", "Kisten\nBelohnung 400"}}},
    {"escapes",
     "msgid \"a \\\"b\\\" \\\\ c\"\nmsgstr \"x \\\"y\\\" \\\\ z\"\n",
     {{"a \"b\" \\ c", "x \"y\" \\ z"}}},
    {"untranslated and fuzzy entries keep the English",
     "msgid \"Go\"\nmsgstr \"\"\n\n#, fuzzy\nmsgid \"Brake\"\nmsgstr \"Bremse\"\n\nmsgid \"Park\"\nmsgstr "
     "\"Parken\"\n",
     {{"Go", std::nullopt}, {"Brake", std::nullopt}, {"Park", "Parken"}}},
    {"comments, references and blank lines",
     "# a translator's note\n#: scenes/MainMenu.json\n\nmsgid \"Fog\"\r\nmsgstr \"Nebel\"\r\n",
     {{"Fog", "Nebel"}}},
    {"a context keeps its entry apart",
     "msgctxt \"menu\"\nmsgid \"Back\"\nmsgstr \"Zurück\"\n",
     {{"Back", std::nullopt}}},
    {"plural forms give the singular",
     "msgid \"coin\"\nmsgid_plural \"coins\"\nmsgstr[0] \"Münze\"\nmsgstr[1] \"Münzen\"\n",
     {{"coin", "Münze"}}},
};

// The names above hold spaces and commas, which GoogleTest does not accept in a test name, so
// CaseName converts them.
INSTANTIATE_TEST_SUITE_P(Cases, CatalogueTest, ::testing::ValuesIn(kPoCases),
                         [](const auto& info) { return testing_support::CaseName(info.param.Name); });

// A broken catalogue names its line and what is wrong there.
TEST(Catalogue, ABrokenFileNamesItsLine) {
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"msgid \"Play\"\nmsgstr \"Spielen\n", "line 2: a msgstr without its quoted string"},
        {"msgid \"Play\"\nmsgid \"Go\"\nmsgstr \"\"\n", "line 2: msgid where a msgstr was due"},
        {"msgstr \"Spielen\"\n", "line 1: msgstr without its msgid"},
        {"\"Spielen\"\n", "line 1: a string that belongs to no msgid"},
        {"msgid \"Play\"\nmsgtext \"Spielen\"\n", "line 2: an unknown keyword 'msgtext'"},
        {"msgid \"a \\q\"\nmsgstr \"b\"\n", "line 1: a msgid without its quoted string"},
        {"msgid \"Play\"\n", "the last msgid has no msgstr"},
    };
    for (const auto& [po, reason] : broken) {
        try {
            const Catalogue catalogue(po);
            // Reached only if the constructor did not throw. An exception of a type other than
            // runtime_error is not caught here and fails the test as well.
            ADD_FAILURE() << "read: " << po;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

// The language a code or a locale asks for among the catalogues there are.
TEST(Translation, MatchesCodesAndLocales) {
    const std::vector<std::string> have = {"de", "es", "fr", "pt_BR", "ru", "tr"};
    // An exact code wins, then the language without its country, encoding or modifier: de_AT@euro
    // gives de. A country with no catalogue takes another of the same language, so pt_PT gives
    // pt_BR. What matches nothing, the paths among them, gives an empty string and so never a name
    // from outside the list.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"de", "de"},
        {"de_DE.UTF-8", "de"},
        {"de_AT@euro", "de"},
        {"pt_BR", "pt_BR"},
        {"pt_PT.UTF-8", "pt_BR"},
        {"pt", "pt_BR"},
        {"ru_RU.UTF-8", "ru"},
        {"en", ""},
        {"en_GB.UTF-8", ""},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"xx", ""},
        {"", ""},
        {"../de", ""},
        {"de/../../etc", ""},
    };
    for (const auto& [wanted, language] : cases)
        EXPECT_EQ(Translation::Match(wanted, have), language) << wanted;
}

// The environment as gettext reads it: LANGUAGE's list first unless the locale is C, then LC_ALL,
// LC_MESSAGES and LANG.
TEST(Translation, TakesTheEnvironmentsLanguage) {
    // A null pointer means that the variable is not set at all.
    struct Case {
        const char *Language, *All, *Messages, *Lang;
        std::string Expected;
    };
    // LANGUAGE is read from left to right. In "xx:de" the unknown xx is passed over and de is
    // taken, but in "en:de" English comes first and ends the search with an empty string, although
    // de has a catalogue. With LANG set to C, or no locale at all, the list is not used.
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", "fr"},
        {nullptr, nullptr, "es_ES.UTF-8", "fr_FR.UTF-8", "es"},
        {nullptr, "ru_RU.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8", "ru"},
        {"tr:de", nullptr, nullptr, "fr_FR.UTF-8", "tr"},
        {"xx:de", nullptr, nullptr, "fr_FR.UTF-8", "de"},
        {"en:de", nullptr, nullptr, "fr_FR.UTF-8", ""},
        {"de", nullptr, nullptr, "C", ""},
        {"de", nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, nullptr, "xx_YY.UTF-8", ""},
    };
    const std::vector<std::string> have = {"de", "es", "fr", "pt_BR", "ru", "tr"};
    // Every row sets or clears all four variables, so nothing is left over from the row before.
    // The 1 makes setenv replace a value that is already there.
    const auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const Case& c : cases) {
        set("LANGUAGE", c.Language);
        set("LC_ALL", c.All);
        set("LC_MESSAGES", c.Messages);
        set("LANG", c.Lang);
        EXPECT_EQ(Translation::FromEnvironment(have), c.Expected)
            << (c.Language ? c.Language : "-") << " " << (c.All ? c.All : "-") << " "
            << (c.Messages ? c.Messages : "-") << " " << (c.Lang ? c.Lang : "-");
    }
    // The last row's values would otherwise stay for tests that run later in this process.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        ::unsetenv(name);
}

TEST(Translation, SpeaksTheLanguageInUseAndEnglishOtherwise) {
    Translation::Use(PoFolder(), "de");
    EXPECT_EQ(Translation::Language(), "de");
    EXPECT_EQ(Translation::Of("Play"), "Spielen");
    EXPECT_EQ(Translation::Of("no such text"), "no such text");
    // The pattern is looked up with its braces still in it and filled afterwards, so the catalogue
    // needs one entry for any number.
    EXPECT_EQ(Translation::Format("Reward in {} s", "3"), "Belohnung in 3 s");
    Translation::Use(PoFolder(), "ru");
    EXPECT_EQ(Translation::Of("Play"), "Играть");
    Translation::Use(PoFolder(), "");
    EXPECT_EQ(Translation::Language(), "");
    EXPECT_EQ(Translation::Of("Play"), "Play");
    EXPECT_EQ(Translation::Format("Reward in {} s", "3"), "Reward in 3 s");
    // A failed Use throws and leaves the language as it was, here English, which the next line
    // confirms.
    EXPECT_THROW(Translation::Use(PoFolder(), "xx"), std::runtime_error);
    EXPECT_EQ(Translation::Of("Play"), "Play");
}

}  // namespace
