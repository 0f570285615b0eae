#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// A camera the pointer moves while a button is held: the primary button turns it, the secondary
// pans it, the middle one zooms. The pointer's offset from where the last button went down sets a
// steady rate, so holding the pointer still away from that point keeps the camera moving.
class MoveCamera : public engine::Component {
public:
    // Per viewport unit of pointer offset, per frame: degrees of turn, world units of pan and zoom.
    float turnSpeed = 4.0f;
    float panSpeed = 4.0f;
    float zoomSpeed = 4.0f;
    // The pointer in screen pixels at the last press of any of the three buttons.
    engine::Vec3 mouseOrigin;
    bool isPanning = false;   // button 1 held since its press
    bool isRotating = false;  // button 0 held since its press
    bool isZooming = false;   // button 2 held since its press

    void Update() override;

    static void Describe(engine::TypeInfo<MoveCamera>& t);
};

}  // namespace game
