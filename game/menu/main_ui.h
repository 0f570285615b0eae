#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// The controller of the menu scene (garage).
class MainUI : public engine::Component {
public:
    // Game state: one copy per run, carried from the menu into the driving scene.
    static inline int TruckShowing = 0;
    static inline int TrailerShowing = 0;
    static inline int TotalMoney = 0;
    static inline int LevelToPlay = 0;
    static inline int WhichEnv = 0;
    static inline bool IsOffroadMode = false;
    static inline int TotalRewardOnComplete = 0;
    static inline bool ISAd = false;
    static inline bool ISLoadingMain = false;

    static void Describe(engine::TypeInfo<MainUI>& t);
};

}  // namespace game
