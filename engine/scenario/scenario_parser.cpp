/*
 * Turns script text into numbered word lists and, as a separate step, fills in variables.
 * ParseScenario cuts the text into lines and SplitScenarioLine cuts each into words through
 * ReadQuoted and ReadPlain, which take a start index and return the one where scanning goes on.
 * Parsed lines still hold ${NAME} as written until ExpandScenarioVariables is called on a word.
 */
#include "engine/scenario/scenario_parser.h"

namespace engine {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

char Unescape(char c) {
    switch (c) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case 'n':
            return '\n';
        case 't':
            return '\t';
        default:
            throw ScenarioFailure(std::string("unknown escape \\") + c + " (use \\\", \\\\, \\n or \\t)");
    }
}

// Reads a quoted word starting at the opening quote; returns the index just past the closing one.
size_t ReadQuoted(std::string_view line, size_t i, std::string& word) {
    for (++i; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') return i + 1;
        if (c != '\\') {
            word += c;
            continue;
        }
        if (++i >= line.size()) break;
        word += Unescape(line[i]);
    }
    // Reached when the closing quote is missing and also when a backslash is the line's last
    // character.
    throw ScenarioFailure("unmatched quote");
}

size_t ReadPlain(std::string_view line, size_t i, std::string& word) {
    for (; i < line.size() && !IsSpace(line[i]); ++i) {
        if (line[i] == '"') throw ScenarioFailure("a quote inside an argument (quote the whole argument)");
        word += line[i];
    }
    return i;
}

std::string_view TrimLineEnd(std::string_view line) {
    // Dropping '\r' lets files with CRLF line ends split the same way as those with plain
    // newlines.
    while (!line.empty() && (line.back() == '\r' || IsSpace(line.back())))
        line.remove_suffix(1);
    return line;
}

}  // namespace

std::vector<std::string> SplitScenarioLine(std::string_view line) {
    line = TrimLineEnd(line);
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        // Only an unquoted '#' at the first word starts a comment, so a later argument such as
        // #Tag stays a word.
        if (words.empty() && line[i] == '#') return {};
        std::string word;
        if (line[i] == '"') {
            i = ReadQuoted(line, i, word);
            if (i < line.size() && !IsSpace(line[i]))
                throw ScenarioFailure("a space must follow the closing quote");
        } else {
            i = ReadPlain(line, i, word);
        }
        // A quoted "" arrives here as an empty word and is kept, so a script can pass an empty
        // argument.
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<ScenarioLine> ParseScenario(std::string_view text) {
    // Editors on some systems start a UTF-8 file with a byte order mark; it is no part of line 1.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<ScenarioLine> lines;
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before splitting, so blank and comment lines count too: a command after two
        // comment lines gets number 3.
        ++number;
        try {
            std::vector<std::string> words = SplitScenarioLine(line);
            if (!words.empty()) lines.push_back({number, std::move(words)});
        } catch (const ScenarioFailure& e) {
            throw ScenarioParseError(number, e.what());
        }
    }
    return lines;
}

std::string ExpandScenarioVariables(std::string_view word, const ScenarioVariables& variables) {
    std::string out;
    size_t i = 0;
    while (i < word.size()) {
        size_t open = word.find("${", i);
        if (open == std::string_view::npos) break;
        size_t close = word.find('}', open);
        if (close == std::string_view::npos) throw ScenarioFailure("${ without a closing }");
        // For a${X}b, open is 1 and close is 4, so the name is one character from index 3 and
        // scanning goes on at 5.
        std::string_view name = word.substr(open + 2, close - open - 2);
        auto found = variables.find(name);
        if (found == variables.end()) throw ScenarioFailure("unknown variable ${" + std::string(name) + "}");
        if (!found->second) throw ScenarioFailure("${" + std::string(name) + "} is not available yet");
        // The value goes straight to the output and is not scanned again, so a ${ inside a value
        // stays as text.
        out.append(word.substr(i, open - i)).append(*found->second);
        i = close + 1;
    }
    out.append(word.substr(i));
    return out;
}

}  // namespace engine
