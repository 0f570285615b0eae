#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/xml_document.h"

namespace game {

// What one `ad` element of a feed says. A child that is absent stays empty; a present one gives its
// whole text, spaces and line breaks around the link kept.
struct HouseAd {
    std::optional<std::string> StoreLink;  // first child `adstorelink`
    std::optional<std::string> ImageLink;  // first child `adimagelink`
};

// A house-ad feed document: every element named exactly `ad`, at any depth, in document order, is
// one house ad. The document is outside input; see XmlDocument for what reading it may cost.
class HouseAdFeed {
public:
    static constexpr std::string_view kAdElement = "ad";
    static constexpr std::string_view kStoreLinkElement = "adstorelink";
    static constexpr std::string_view kImageLinkElement = "adimagelink";

    explicit HouseAdFeed(std::string_view text);

    [[nodiscard]] bool Parsed() const noexcept { return document_.Parsed(); }
    [[nodiscard]] const std::string& ParseError() const noexcept { return document_.Error(); }
    [[nodiscard]] std::size_t AdCount() const noexcept { return ads_.size(); }
    // Index below AdCount().
    [[nodiscard]] HouseAd Ad(std::size_t index) const;

private:
    engine::XmlDocument document_;
    std::vector<engine::XmlElement> ads_;
};

}  // namespace game
