#pragma once

namespace engine {

// ALSA's library prints its own messages on stderr as it looks for a sound card (on a machine with
// none, eight lines every run). From the first call on they are diagnostic lines of the log
// instead, written only from the thread that called (the sound thread's are dropped, as the log is
// the main loop's). Nothing happens where ALSA is not installed. Call before the sound device opens.
void RouteAlsaMessagesToLog();

}  // namespace engine
