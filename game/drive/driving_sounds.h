#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

namespace game {

// The driving scene's running sounds: the player's truck's engine and tyres, which follow its
// speed, throttle and slides every frame, and the ambience of the chosen mode (wind over the
// off-road courses, a working yard around the parking lots). All four are looped sources of the
// scene; the one-off sounds (horn, hitch, cargo, level end) belong to what sets them off.
class DrivingSounds : public engine::Component {
public:
    using SourceRef = engine::Ref<engine::AudioSource>;

    SourceRef EngineSound;
    SourceRef TyreSound;
    SourceRef OffroadAmbience;
    SourceRef ParkingAmbience;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeInfo<DrivingSounds>& t);
};

}  // namespace game
