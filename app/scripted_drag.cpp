/*
 * Turns a written drag into numbers and plays it back as pointer events. Each drag steps on its
 * own from Waiting through Held to Done, its stage kept at the same index as the drag, so several
 * fingers can overlap.
 */
#include "app/scripted_drag.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/game_window.h"

std::optional<ScriptedDrag> ParseDrag(const std::string& text) {
    ScriptedDrag drag;
    std::string body = text;
    if (const size_t colon = body.find(':'); colon != std::string::npos) {
        int finger = -1, used = 0;
        // %n gives the characters read, which must end exactly at the colon: in 2:5,5-9,9@1-2 both
        // are 1, while 2x: is refused.
        if (std::sscanf(body.c_str(), "%d%n", &finger, &used) != 1 || static_cast<size_t>(used) != colon ||
            finger < 0 || finger > engine::Input::MaxFingers)
            return std::nullopt;
        drag.Finger = finger;
        body = body.substr(colon + 1);
    }
    int used = 0;
    if (std::sscanf(body.c_str(), "%f,%f-%f,%f@%lf-%lf%n", &drag.X0, &drag.Y0, &drag.X1, &drag.Y1, &drag.From,
                    &drag.Until, &used) != 6 ||
        static_cast<size_t>(used) != body.size())
        return std::nullopt;
    if (std::min({drag.X0, drag.Y0, drag.X1, drag.Y1}) < 0 || drag.From < 0 || drag.Until < drag.From)
        return std::nullopt;
    return drag;
}

// The stages are counted from drags_, as the parameter is already moved from; drags_ must stay
// declared before stages_.
DragPlayer::DragPlayer(std::vector<ScriptedDrag> drags)
    : drags_(std::move(drags)), stages_(drags_.size(), Stage::Waiting) {}

void DragPlayer::BeforeFrame(engine::GameWindow& window, double runTime) {
    using engine::PointerAction;
    for (size_t i = 0; i < drags_.size(); ++i) {
        const ScriptedDrag& d = drags_[i];
        Stage& stage = stages_[i];
        if (stage == Stage::Waiting && runTime >= d.From) {
            window.InjectPointer(PointerAction::Down, d.X0, d.Y0, d.Finger);
            stage = Stage::Held;
            // Released no sooner than the next frame, so that the press is seen held.
            continue;
        }
        if (stage != Stage::Held) continue;
        const double span = d.Until - d.From;
        // From 1, Until 3 and run time 1.5 give t = 0.25; the cap keeps a late frame from
        // overshooting, and a zero span goes straight to the end without dividing.
        const auto t = static_cast<float>(span > 0 ? std::min(1.0, (runTime - d.From) / span) : 1.0);
        window.InjectPointer(PointerAction::Move, d.X0 + (d.X1 - d.X0) * t, d.Y0 + (d.Y1 - d.Y0) * t,
                             d.Finger);
        if (runTime < d.Until) continue;
        window.InjectPointer(PointerAction::Up, d.X1, d.Y1, d.Finger);
        stage = Stage::Done;
    }
}
