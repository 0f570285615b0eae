/*
 * Builds ad requests through chained setters that write into the builder's own copy, and renders a
 * request as one line of text.
 */
#include "engine/ads/ad_request.h"

#include <cstdio>

namespace engine {

std::string AdRequest::Describe() const {
    std::string text;
    auto append = [&text](std::string_view key, std::string_view value) {
        // The separator goes in before a pair once there is text, so a request with nothing set
        // gives an empty string.
        if (!text.empty()) text += ';';
        text.append(key).append("=").append(value);
    };
    if (birthday_) {
        char date[32];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", birthday_->Year, birthday_->Month, birthday_->Day);
        append("birthday", date);
    }
    // Tests whether the tag was set, not its value: one set to false still adds child=false.
    if (childDirected_) append("child", *childDirected_ ? "true" : "false");
    for (const auto& [key, value] : extras_)
        append(key, value);
    return text;
}

AdRequest::Builder& AdRequest::Builder::SetBirthday(Date birthday) {
    request_.birthday_ = birthday;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::TagForChildDirectedTreatment(bool childDirected) {
    request_.childDirected_ = childDirected;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::AddExtra(std::string_view key, std::string_view value) {
    // Overwrites an existing key, where a plain insert would keep the first value.
    request_.extras_.insert_or_assign(std::string(key), std::string(value));
    return *this;
}

}  // namespace engine
