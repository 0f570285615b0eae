#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// One language's gettext catalogue, read from its .po file: each message's translation by its
// English text. Entries marked fuzzy and untranslated ones are left out, so their English shows.
class Catalogue {
public:
    Catalogue() = default;
    // Throws std::runtime_error naming the line of `po` that cannot be read, and why.
    explicit Catalogue(std::string_view po);

    // The translation of `english`, or nullptr when the catalogue has none.
    [[nodiscard]] const std::string* Find(std::string_view english) const;
    [[nodiscard]] std::size_t Size() const noexcept { return messages_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> messages_;
};

// The interface's language for the run: English (the texts as the scenes and the code write them)
// until another is chosen, from the po/ folder's catalogues.
class Translation {
public:
    // The languages with a catalogue in `folder` (po/ of the game's files), by their codes.
    [[nodiscard]] static std::vector<std::string> Languages(const std::filesystem::path& folder);
    // The language that `wanted` (a code such as "de", "pt_BR" or a locale such as
    // "de_DE.UTF-8") asks for among `available`: the code whole, then its language alone, then the
    // first catalogue of that language; "" for English or when none is there.
    [[nodiscard]] static std::string Match(std::string_view wanted,
                                           const std::vector<std::string>& available);
    // The language the environment asks for, as gettext reads it: LANGUAGE's list (unless the
    // locale is C), then LC_ALL, LC_MESSAGES and LANG; "" for English.
    [[nodiscard]] static std::string FromEnvironment(const std::vector<std::string>& available);

    // Reads the catalogue of `language` from `folder` and uses it from now on; "" goes back to
    // English. Throws std::runtime_error naming the file when it cannot be read.
    static void Use(const std::filesystem::path& folder, const std::string& language);
    // The language in use ("" for English).
    [[nodiscard]] static const std::string& Language() noexcept;
    // The text in the language in use; `english` itself when it has no translation.
    [[nodiscard]] static std::string_view Of(std::string_view english);
    // Of(english) with its "{}" replaced by `value`.
    [[nodiscard]] static std::string Format(std::string_view english, std::string_view value);
};

}  // namespace engine
