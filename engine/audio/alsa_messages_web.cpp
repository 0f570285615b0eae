#include "engine/audio/alsa_messages.h"

namespace engine {

// A browser's sound is Web Audio: there is no ALSA to quieten.
void RouteAlsaMessagesToLog() {}

}  // namespace engine
