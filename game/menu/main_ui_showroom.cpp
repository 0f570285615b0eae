// The truck and trailer showroom: stepping through the models, prices, buying, and the cargo choice.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/menu/all_trailer_cargo.h"
#include "game/menu/main_ui.h"
#include "game/state/garage.h"
#include "game/state/settings_keys.h"

namespace game {
namespace {

constexpr double kBuyNoticeSeconds = 1.3;

// Below the first index is the last, past the last is the first; also mends a stale stored index.
int WrapIndex(int index, size_t count) {
    const int last = static_cast<int>(count) - 1;
    if (index < 0) index = last;
    if (index > last) index = 0;
    return index;
}

// The words of a child text widget (a button's label, a card's name), or none.
std::optional<std::string> ChildText(const engine::GameObject& object, std::string_view child) {
    const engine::GameObject* found = object.FindChild(child);
    const auto* text = found ? found->GetComponent<engine::Text>() : nullptr;
    if (!text) return std::nullopt;
    return text->Value;
}

std::string CardName(const std::vector<MainUI::ObjectRef>& cards, int index, std::string fallback) {
    if (index < 0 || index >= static_cast<int>(cards.size()) || !cards[static_cast<size_t>(index)])
        return fallback;
    return ChildText(*cards[static_cast<size_t>(index)], "Name").value_or(std::move(fallback));
}

// The chooser of the trailer on show. With none on show (a truck that takes no trailer, or the
// trailer page not opened yet) the scene's first chooser stands in, so the pick is still recorded;
// only a scene without any chooser finds nothing.
AllTrailerCargo* FindCargoChooser() {
    if (AllTrailerCargo* shown = engine::FindObjectOfType<AllTrailerCargo>()) return shown;
    for (engine::Component* component : engine::World::Current().AllComponents()) {
        if (!component || !component->IsAlive()) continue;
        if (auto* chooser = dynamic_cast<AllTrailerCargo*>(component)) return chooser;
    }
    return nullptr;
}

}  // namespace

void MainUI::RestoreCurrentTruck() {
    TruckShowing = Store().GetInt(keys::TruckNoUnlock);
    OnTrucks(0);
}

void MainUI::OnTrucks(int a) {
    if (Trucks.empty()) return;
    TruckShowing += a;
    engine::Log::Write(std::to_string(TruckShowing));
    TruckShowing = WrapIndex(TruckShowing, Trucks.size());
    const bool owned = TruckOwned(Store(), TruckShowing);
    PlayButtonTruck->SetActive(owned);
    TruckBuyButton->SetActive(!owned);
    if (owned) Store().SetInt(keys::TruckNoUnlock, TruckShowing);
    for (int i = 0; i < static_cast<int>(Trucks.size()); ++i) {
        SetActiveAt(Trucks, i, false);
        SetActiveAt(TruckSpecs, i, false);
    }
    TruckPriceActual = VehiclePrice(TruckPrice, TruckShowing);
    TruckPriceText->Value = std::to_string(TruckPriceActual);
    engine::GameObject& truck = *Trucks[static_cast<size_t>(TruckShowing)];
    truck.SetActive(true);
    truck.SetPosition(Positionss->Position());
    SetActiveAt(TruckSpecs, TruckShowing, true);
}

void MainUI::OnTruckTrailer(int a) {
    if (TruckTrailers.empty()) return;
    TrailerShowing = WrapIndex(TrailerShowing + a, TruckTrailers.size());
    const bool owned = TrailerOwned(Store(), TrailerShowing);
    PlayButtonT->SetActive(owned);
    TrailerBuyButton->SetActive(!owned);
    if (owned) Store().SetInt(keys::TrailerNoUnlock, TrailerShowing);
    for (int i = 0; i < static_cast<int>(TruckTrailers.size()); ++i) {
        SetActiveAt(TruckTrailers, i, false);
        SetActiveAt(TrailerSpecs, i, false);
    }
    TrailerPriceActual = VehiclePrice(TrailerPrice, TrailerShowing);
    TrailerPriceText->Value = std::to_string(TrailerPriceActual);
    // Trailer models stand where the scene put them.
    SetActiveAt(TruckTrailers, TrailerShowing, true);
    SetActiveAt(TrailerSpecs, TrailerShowing, true);
}

void MainUI::Buy(int price, int index, const std::string& ownershipKey, const ObjectRef& playButton,
                 const ObjectRef& buyButton) {
    // The price is the one the last refresh showed, so it is always that of the vehicle on show.
    if (TotalMoney < price) {
        StartRoutine(kNoMoneyC);
        return;
    }
    Store().SetInt(ownershipKey, index);
    TotalMoney -= price;
    playButton->SetActive(true);
    buyButton->SetActive(false);
    StartRoutine(kBuyVehicleC);
}

void MainUI::OnSelectTrailerCargo(int whichCargoNo) {
    AllTrailerCargo* chooser = FindCargoChooser();
    if (!chooser) {
        engine::Log::Write("No cargo chooser");
        return;
    }
    if (!chooser->HasCargo(whichCargoNo)) {
        engine::Log::Write("No such cargo");
        return;
    }
    chooser->OnSelectTrailerCargo(whichCargoNo);
    ButtonSound->Play();
}

void MainUI::CargoReward(int totalReward) {
    TotalRewardOnComplete = totalReward;
}

std::vector<MainUI::CargoOffer> MainUI::CargoOffers() const {
    std::vector<CargoOffer> offers;
    engine::World::Current().ForEachObject([&](engine::GameObject& o) {
        const auto* button = o.GetComponent<engine::Button>();
        if (!button) return;
        int cargo = -1;
        int reward = 0;
        for (const engine::CallBinding& b : button->OnClick) {
            if (b.Method == kSelectCargoMethod) cargo = b.Argument.Int;
            if (b.Method == kCargoRewardMethod) reward = b.Argument.Int;
        }
        if (cargo < 0) return;
        if (static_cast<size_t>(cargo) >= offers.size()) offers.resize(static_cast<size_t>(cargo) + 1);
        offers[static_cast<size_t>(cargo)] = {true, reward, ChildText(o, "Label").value_or("")};
    });
    return offers;
}

std::string MainUI::TruckName(int truck, std::string fallback) const {
    return CardName(TruckSpecs, truck, std::move(fallback));
}

std::string MainUI::TrailerName(int trailer, std::string fallback) const {
    return CardName(TrailerSpecs, trailer, std::move(fallback));
}

engine::Routine MainUI::BuyVehicleC() {
    BuyPopUp->SetActive(true);
    NotificationS->Play();
    co_await engine::WaitForSeconds{kBuyNoticeSeconds};
    BuyPopUp->SetActive(false);
}

engine::Routine MainUI::NoMoneyC() {
    NoMoneyPopUp->SetActive(true);
    NotificationS->Play();
    co_await engine::WaitForSeconds{kBuyNoticeSeconds};
    NoMoneyPopUp->SetActive(false);
}

}  // namespace game
