/*
 * Prints a text snapshot of the world to standard output: the active scene, the run when one is
 * being driven, then a single walk over the objects that are active in the hierarchy, listing
 * canvas pages, texts and run-time pictures.
 */
#include "app/screen_report.h"

#include <cstdio>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/translation.h"
#include "engine/ui/widgets.h"
#include "game/drive/play_handler.h"
#include "game/state/run_choice.h"

void PrintScreenReport(const engine::World& world) {
    const engine::Scene* scene = world.ActiveScene();
    std::printf("Scene: %s\n", scene ? scene->Name().c_str() : "(none)");
    // Mode, truck and trailer come from the shared run choice but the level from the handler
    // itself; with no handler in the world the line is left out.
    if (const auto* driving = world.FindObjectOfType<game::PlayHandler>())
        std::printf("Driving: %s level %d, truck %d, trailer %d\n",
                    game::CurrentRun::Choice.Offroad ? "offroad" : "parking", driving->leveltoplay,
                    game::CurrentRun::Choice.Truck, game::CurrentRun::Choice.Trailer);
    world.ForEachObject([](engine::GameObject& o) {
        if (!o.ActiveInHierarchy()) return;
        const engine::GameObject* parent = o.Parent();
        // A widget that hides itself by switching its image off (the house ads) is not on screen.
        const auto* ownImage = o.GetComponent<engine::Image>();
        // Only direct children of a canvas object get this line; one with no image of its own
        // still counts as showing.
        if (parent && parent->GetComponent<engine::Canvas>() && (!ownImage || ownImage->Enabled()))
            std::printf("  showing %s\n", o.Path().c_str());
        if (const auto* text = o.GetComponent<engine::Text>();
            text && text->Enabled() && !text->Value.empty())
            std::printf("    %s: \"%s\"\n", o.Path().c_str(), std::string(text->Shown()).c_str());
        // Pictures made at run time (downloads): the house ads.
        if (const auto* image = o.GetComponent<engine::Image>();
            image && image->Enabled() && image->RuntimeSprite)
            std::printf("    %s: picture %s (%dx%d)\n", o.Path().c_str(), image->RuntimeSprite->Name.c_str(),
                        image->RuntimeSprite->Width, image->RuntimeSprite->Height);
    });
}
