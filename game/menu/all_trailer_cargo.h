#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "game/state/run_choice.h"

namespace game {

// The cargo chooser of the menu's showroom trailer: shows the cargo the player picks. It does
// nothing of its own at start, so until a pick the trailer carries what the scene gives it.
class AllTrailerCargo : public engine::Component {
public:
    // Entry i is the model of cargo index i, the same indices the driving scene's trailer uses.
    std::vector<engine::Ref<engine::GameObject>> FromCargoList;

    // Game state: the cargo chosen in the menu, kept in the run's choice.
    static inline int& SelectedCargo = CurrentRun::Choice.Cargo;

    // Shows only cargo `whichCargoNo` and makes it the chosen one; an index outside the list does
    // nothing but log.
    void OnSelectTrailerCargo(int whichCargoNo);
    [[nodiscard]] bool HasCargo(int whichCargoNo) const {
        return whichCargoNo >= 0 && whichCargoNo < static_cast<int>(FromCargoList.size());
    }

    static void Describe(engine::TypeInfo<AllTrailerCargo>& t);
};

}  // namespace game
