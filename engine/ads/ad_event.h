#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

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

    explicit AdEvent(std::string name) : name_(std::move(name)) {}

    void Subscribe(Handler handler) { handlers_.push_back({std::move(handler), nullptr, {}}); }
    // A handler that belongs to a component: a failure names it, and it is not called once the
    // component is destroyed.
    void Subscribe(const Component& subscriber, Handler handler) {
        handlers_.push_back({std::move(handler), &subscriber, subscriber.Token()});
    }
    [[nodiscard]] size_t HandlerCount() const noexcept { return handlers_.size(); }
    void Clear() noexcept { handlers_.clear(); }

    void Raise(RewardedVideoAd& sender, const Args& args) const {
        // A handler may subscribe another, which moves the vector under this loop: each handler is
        // called through a copy, and a new one first hears the next event.
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count && i < handlers_.size(); ++i) {
            const Entry entry = handlers_[i];
            if (entry.Subscriber && entry.Alive.expired()) continue;
            // A handler is game code: its failure is logged and the other handlers still hear.
            try {
                entry.Call(sender, args);
            } catch (const std::exception& e) {
                Failed(entry, e.what());
            } catch (...) {
                Failed(entry, "an unknown error");
            }
        }
    }

private:
    struct Entry {
        Handler Call;
        const Component* Subscriber = nullptr;
        std::weak_ptr<const bool> Alive;
    };

    void Failed(const Entry& entry, const std::string& error) const {
        std::string by;
        // The handler may have destroyed its own component: then only the event is named.
        if (entry.Subscriber && !entry.Alive.expired())
            by = " of " + entry.Subscriber->Type().Name + " on " + entry.Subscriber->Owner().Path();
        Log::Write("Ad event " + name_ + " handler" + by + " failed: " + error);
    }

    std::string name_;
    std::vector<Entry> handlers_;
};

}  // namespace engine
