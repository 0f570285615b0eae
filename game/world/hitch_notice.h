#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"

namespace game {

// The notices that the trailer has hitched or come loose. The scene binds the trailer's hitch and
// unhitch events to OnHitched and OnUnhitched; each starts its notice's routine by name, which
// shows the notice with the hitch's sound and takes it down after a while. A new notice takes the
// place of the one still showing.
class HitchNotice : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef HitchedNotice;
    ObjectRef UnhitchedNotice;
    engine::Ref<engine::AudioSource> HitchSound;
    // Optional: the instruction to hitch, done with once the trailer is on.
    ObjectRef Instruction;

    void OnHitched();
    void OnUnhitched();
    engine::Routine HitchedNoticeC();
    engine::Routine UnhitchedNoticeC();

    static void Describe(engine::TypeInfo<HitchNotice>& t);

private:
    void TakeDown();
    engine::Routine Show(ObjectRef notice);
};

}  // namespace game
