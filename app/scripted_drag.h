#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameWindow;
}

// A press that a window run makes by itself and drags in a straight line (tests, demos): down at
// (X0, Y0) at From, moved each frame to (X1, Y1) by Until, released there. Finger 0 is the mouse's
// left button, 1 and up fingers of a touch screen, so that several can be held at once. Written
// [F:]X0,Y0-X1,Y1@FROM-UNTIL in window pixels and seconds of the run; a hold is a drag that does
// not move.
struct ScriptedDrag {
    int Finger = 0;
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    double From = 0, Until = 0;
};

[[nodiscard]] std::optional<ScriptedDrag> ParseDrag(const std::string& text);

// Plays the drags through the window's own event queue, called once a frame before its events are
// taken.
class DragPlayer {
public:
    explicit DragPlayer(std::vector<ScriptedDrag> drags);
    void BeforeFrame(engine::GameWindow& window, double runTime);

private:
    enum class Stage { Waiting, Held, Done };
    std::vector<ScriptedDrag> drags_;
    std::vector<Stage> stages_;
};
