// "The running one" of a service: nested runs, and runs that end out of order.

#include "engine/base/current_instance.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/app/platform.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"

namespace {

using engine::CurrentInstance;

struct Service {
    CurrentInstance<Service> Current{*this};
};

TEST(CurrentInstance, TheNewestAliveIsCurrentAndTheOneBelowComesBack) {
    EXPECT_EQ(CurrentInstance<Service>::Get(), nullptr);
    {
        Service outer;
        EXPECT_EQ(CurrentInstance<Service>::Get(), &outer);
        {
            Service inner;
            EXPECT_EQ(CurrentInstance<Service>::Get(), &inner);
        }
        EXPECT_EQ(CurrentInstance<Service>::Get(), &outer);
    }
    EXPECT_EQ(CurrentInstance<Service>::Get(), nullptr);
}

// An instance that ends before a newer one leaves the newer one current, and is never restored
// later: the one below it comes back instead.
TEST(CurrentInstance, OneEndingOutOfOrderIsOnlyTakenOut) {
    auto bottom = std::make_unique<Service>();
    auto middle = std::make_unique<Service>();
    auto top = std::make_unique<Service>();
    Service* const bottomAddress = bottom.get();
    Service* const topAddress = top.get();

    middle.reset();
    EXPECT_EQ(CurrentInstance<Service>::Get(), topAddress);
    top.reset();
    EXPECT_EQ(CurrentInstance<Service>::Get(), bottomAddress) << "the ended middle one came back";

    auto newer = std::make_unique<Service>();
    bottom.reset();
    EXPECT_EQ(CurrentInstance<Service>::Get(), newer.get());
    newer.reset();
    EXPECT_EQ(CurrentInstance<Service>::Get(), nullptr);
}

// The services that install themselves follow the same rule: a world (with its clock) and a
// platform that end out of order leave the newest current and nothing dangling.
TEST(CurrentInstance, WorldsAndPlatformsEndingOutOfOrder) {
    auto first = std::make_unique<engine::World>();
    auto second = std::make_unique<engine::World>();
    auto firstPlatform = std::make_unique<engine::Platform>(*first);
    auto secondPlatform = std::make_unique<engine::Platform>(*second);

    firstPlatform.reset();
    EXPECT_EQ(&engine::Platform::Current(), secondPlatform.get());
    first.reset();
    EXPECT_EQ(&engine::World::Current(), second.get());
    EXPECT_EQ(&engine::Clock::Current(), &second->GetClock());

    secondPlatform.reset();
    EXPECT_FALSE(engine::Platform::HasCurrent());
    second.reset();
    EXPECT_FALSE(engine::World::HasCurrent());
    EXPECT_THROW((void)engine::Clock::Current(), std::logic_error);
}

}  // namespace
