// libFuzzer target: a house-ad feed document as the network could deliver it, read as the feed
// manager reads it (every ad, both links).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/promo/house_ad_feed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const game::HouseAdFeed feed(std::string_view(reinterpret_cast<const char*>(data), size));
    if (feed.Parsed() != feed.ParseError().empty()) std::abort();
    if (!feed.Parsed() && feed.AdCount() != 0) std::abort();
    std::size_t textBytes = 0;
    for (std::size_t i = 0; i < feed.AdCount(); ++i) {
        const game::HouseAd ad = feed.Ad(i);
        if (ad.StoreLink) textBytes += ad.StoreLink->size();
        if (ad.ImageLink) textBytes += ad.ImageLink->size();
    }
    // Text is only ever taken from the document: it cannot outgrow it once per ad.
    if (textBytes > size * (feed.AdCount() + 1)) std::abort();
    return 0;
}
