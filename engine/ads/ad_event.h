#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class RewardedVideoAd;

// Event data of the rewarded video.
struct AdEventArgs {};
struct AdFailedToLoadEventArgs {
    std::string Message;
};
struct Reward {
    std::string Type;
    double Amount = 0;
};

// One event of an ad object: handlers in the order they subscribed, each called with the sender and
// the event's data. There is no unsubscribe: the ad objects live for the whole run, like the game's
// single ad manager that listens to them.
template <class Args>
class AdEvent {
public:
    using Handler = std::function<void(RewardedVideoAd& sender, const Args& args)>;

    void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    [[nodiscard]] size_t HandlerCount() const noexcept { return handlers_.size(); }
    void Clear() noexcept { handlers_.clear(); }

    void Raise(RewardedVideoAd& sender, const Args& args) const {
        // A handler may subscribe another, which moves the vector under this loop: each handler is
        // called through a copy, and a new one first hears the next event.
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count && i < handlers_.size(); ++i) {
            Handler handler = handlers_[i];
            handler(sender, args);
        }
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
