#pragma once

#include <memory>

#include "engine/net/http_request.h"
#include "engine/routine/routine.h"

namespace engine {

// The wait for a request's completion, tested once per frame:
//     const auto request = HttpClient::Current().GetText(link);
//     co_await Await(request);
// The wait does not keep the request alive (the routine's own reference does, and releases it when
// the routine ends or is stopped); a request that is gone ends the wait.
[[nodiscard]] inline WaitUntil Await(const std::shared_ptr<const HttpRequest>& request) {
    return WaitUntil{[weak = std::weak_ptr<const HttpRequest>(request)] {
        const auto alive = weak.lock();
        return !alive || alive->IsDone();
    }};
}

}  // namespace engine
