/*
 * Turns .po text into a lookup from English to one other language and keeps the catalogue in use
 * for the whole program. Languages lists what a folder offers, Match or FromEnvironment picks a
 * code from that list, and Use loads it into the single Current that InUse holds. Of and Format
 * then read from there, falling back to the English they were given, so they work before any call
 * to Use.
 */
#include "engine/ui/translation.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "engine/base/regular_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Far above any catalogue of the interface's texts.
constexpr std::size_t kMaxCatalogueBytes = std::size_t{4} << 20;

// The code and its messages are replaced together, so Language always names the catalogue that Of
// reads.
struct Current {
    std::string Language;
    Catalogue Messages;
};

Current& InUse() {
    static Current current;
    return current;
}

// A quoted string of a .po line, its escapes undone; false when it is not one.
bool Unquote(std::string_view quoted, std::string& out) {
    // The length is tested first because a lone quote is both the front and the back of its
    // string.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return false;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c == '"') return false;
        if (c == '\\') {
            // A backslash just before the closing quote has nothing to escape: in "a\" the quote
            // after it is the string's end.
            if (i + 2 >= quoted.size()) return false;
            switch (quoted[++i]) {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case '"':
                    c = '"';
                    break;
                case '\\':
                    c = '\\';
                    break;
                default:
                    return false;
            }
        }
        out += c;
    }
    return true;
}

// Dropping the carriage return lets files with Windows line ends parse like the others.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A locale's language and country alone: "pt_BR.UTF-8@euro" -> "pt_BR".
std::string_view CodeOf(std::string_view locale) {
    // A missing mark is found at npos, the largest value, so min takes the mark that comes first
    // and substr keeps the whole string when there is neither.
    return locale.substr(0, std::min(locale.find('.'), locale.find('@')));
}

}  // namespace

// A state machine over lines: field remembers which string was opened last, so a bare quoted line
// can continue it. An entry is stored only when something after its msgstr closes it: a comment,
// the next msgctxt or msgid, or the end of the text.
Catalogue::Catalogue(std::string_view po) {
    enum class Field { None, Context, Id, Plural, String, OtherString };
    Field field = Field::None;
    std::string id, str;
    bool fuzzy = false, context = false;
    const auto finish = [&] {
        // The header (the empty id) says what the file is, not what a text is in it.
        if (!id.empty() && !str.empty() && !fuzzy && !context) messages_.insert_or_assign(id, str);
        id.clear();
        str.clear();
        fuzzy = context = false;
        field = Field::None;
    };
    std::size_t number = 0;
    // Text ending in a newline yields one last empty line, which is skipped; start then passes the
    // size and the loop ends.
    for (std::size_t start = 0; start <= po.size();) {
        const std::size_t end = std::min(po.find('\n', start), po.size());
        const std::string_view line = Trim(po.substr(start, end - start));
        start = end + 1;
        ++number;
        const auto fault = [&](const std::string& why) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + why);
        };
        if (line.empty()) continue;
        if (line.front() == '#') {
            // The entry before must be stored first: a fuzzy flag belongs to the entry that
            // follows, and finish clears it.
            if (field == Field::String || field == Field::OtherString) finish();
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) fuzzy = true;
            continue;
        }
        const std::size_t space = line.find(' ');
        const std::string_view keyword = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? "" : Trim(line.substr(space));
        std::string text;
        if (line.front() == '"') {
            if (field == Field::None) fault("a string that belongs to no msgid or msgstr");
            if (!Unquote(line, text)) fault("a string that is not quoted whole");
        } else {
            if (!Unquote(rest, text)) fault("a " + std::string(keyword) + " without its quoted string");
            if (keyword == "msgctxt" || keyword == "msgid") {
                if (field == Field::String || field == Field::OtherString) finish();
                // Only a msgid right after its msgctxt may follow an unfinished entry; two msgids
                // in a row are a fault.
                if (field != Field::None && !(field == Field::Context && keyword == "msgid"))
                    fault(std::string(keyword) + " where a msgstr was due");
                // Find has nothing but the English to search by, so an entry with a context is
                // parsed but not stored.
                if (keyword == "msgctxt") context = true;
                field = keyword == "msgctxt" ? Field::Context : Field::Id;
            } else if (keyword == "msgid_plural") {
                if (field != Field::Id) fault("msgid_plural without its msgid");
                field = Field::Plural;
            } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
                // The first plural form serves as the message's translation; the later ones are
                // checked and dropped.
                if (field != Field::Id && field != Field::Plural) fault("msgstr without its msgid");
                field = Field::String;
            } else if (keyword.starts_with("msgstr[")) {
                if (field != Field::String && field != Field::OtherString)
                    fault("a plural msgstr out of order");
                field = Field::OtherString;
                text.clear();
            } else {
                fault("an unknown keyword '" + std::string(keyword) + "'");
            }
        }
        // Pieces are joined, so a msgid "" followed by quoted lines becomes one long id and is not
        // taken for the header.
        if (field == Field::Id) id += text;
        if (field == Field::String) str += text;
    }
    if (field == Field::Id || field == Field::Plural || field == Field::Context)
        throw std::runtime_error("the last msgid has no msgstr");
    // No line follows the last entry to close it.
    finish();
}

// The map's transparent hash and comparison let a string_view be looked up without building a
// string.
const std::string* Catalogue::Find(std::string_view english) const {
    const auto found = messages_.find(english);
    return found == messages_.end() ? nullptr : &found->second;
}

std::vector<std::string> Translation::Languages(const fs::path& folder) {
    std::vector<std::string> languages;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".po") languages.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes Match's choice among regional catalogues the
    // same on each run.
    std::sort(languages.begin(), languages.end());
    return languages;
}

std::string Translation::Match(std::string_view wanted, const std::vector<std::string>& available) {
    const std::string_view code = CodeOf(wanted);
    const std::string_view language = code.substr(0, code.find('_'));
    // Any English locale, en_GB too, means the texts as written, whatever catalogues there are.
    if (code.empty() || code == "C" || code == "POSIX" || language == "en") return {};
    // The code goes round the outer loop, so "pt_BR" wins over "pt" wherever the two stand in the
    // list.
    for (std::string_view candidate : {code, language})
        for (const std::string& have : available)
            if (have == candidate) return have;
    // Asked for "de_DE" with only "de_AT" and "de_CH" there, this takes "de_AT".
    for (const std::string& have : available)
        if (std::string_view(have).substr(0, have.find('_')) == language) return have;
    return {};
}

std::string Translation::FromEnvironment(const std::vector<std::string>& available) {
    const auto variable = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale = variable(name); !locale.empty()) break;
    // As gettext does: the list counts only where a locale other than C is set.
    if (const std::string_view list = variable("LANGUAGE");
        !list.empty() && !locale.empty() && CodeOf(locale) != "C" && CodeOf(locale) != "POSIX") {
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            const std::string_view entry = list.substr(start, end - start);
            start = end + 1;
            if (entry.empty()) continue;
            // Match gives "" both for English and for no match, so English is caught here:
            // "sv:en:de" without a Swedish catalogue must stop at English, not go on to German.
            if (CodeOf(entry).substr(0, 2) == "en") return {};
            if (std::string found = Match(entry, available); !found.empty()) return found;
        }
    }
    return Match(locale, available);
}

void Translation::Use(const fs::path& folder, const std::string& language) {
    if (language.empty()) {
        InUse() = {};
        return;
    }
    const fs::path file = folder / (language + ".po");
    const FileRead read = ReadRegularFile(file, kMaxCatalogueBytes, "a translation catalogue");
    if (!read.Ok()) throw std::runtime_error("the translation " + read.Error);
    try {
        // The catalogue is parsed in full before it replaces the one in use, so a failed read or
        // parse leaves the earlier language working.
        Catalogue messages(read.Bytes);
        InUse() = {language, std::move(messages)};
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("the translation " + file.string() + " cannot be read: " + e.what());
    }
}

const std::string& Translation::Language() noexcept {
    return InUse().Language;
}

// The view points into the catalogue in use or at the caller's own text, so it must not be kept
// past the next Use.
std::string_view Translation::Of(std::string_view english) {
    const std::string* found = InUse().Messages.Find(english);
    return found ? std::string_view(*found) : english;
}

std::string Translation::Format(std::string_view english, std::string_view value) {
    std::string text(Of(english));
    // Only the first "{}" is filled, and a text without one comes back without the value.
    if (const std::size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace engine
