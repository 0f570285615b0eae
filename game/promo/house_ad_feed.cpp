/*
 * Gathers a feed's ad elements once, at construction, and reads one ad's two links on request.
 */
#include "game/promo/house_ad_feed.h"

namespace game {
namespace {

std::optional<std::string> ChildText(const engine::XmlElement& ad, std::string_view name) {
    const engine::XmlElement child = ad.FirstChild(name);
    if (!child) return std::nullopt;
    return child.Text();
}

}  // namespace

// document_ is declared before ads_, so it is already built when the element search uses it.
HouseAdFeed::HouseAdFeed(std::string_view text)
    : document_(text), ads_(document_.ElementsByName(kAdElement)) {}

HouseAd HouseAdFeed::Ad(std::size_t index) const {
    const engine::XmlElement& ad = ads_.at(index);
    return {ChildText(ad, kStoreLinkElement), ChildText(ad, kImageLinkElement)};
}

}  // namespace game
