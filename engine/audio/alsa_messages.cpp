#include "engine/audio/alsa_messages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/base/log.h"

namespace engine {
namespace {

// ALSA's handler type (alsa/error.h), declared here so the engine needs no ALSA headers: SDL opens
// the library at run time, and so does this.
using AlsaHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                             ...);
using SetAlsaHandler = int (*)(AlsaHandler handler);

std::thread::id& LoggingThread() {
    static std::thread::id id;
    return id;
}

void ToLog(const char* file, int line, const char* function, int /*error*/, const char* format, ...) {
    if (std::this_thread::get_id() != LoggingThread() || format == nullptr) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::Write(std::string("audio: ALSA ") + (file ? file : "?") + ":" + std::to_string(line) + " (" +
               (function ? function : "?") + ") " + text);
}

}  // namespace

void RouteAlsaMessagesToLog() {
    // Kept open for the run: SDL's own handle on the same library may close before the last message.
    static void* const library = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return;
    auto* const set = reinterpret_cast<SetAlsaHandler>(::dlsym(library, "snd_lib_error_set_handler"));
    if (set == nullptr) return;
    LoggingThread() = std::this_thread::get_id();
    (void)set(&ToLog);
}

}  // namespace engine
