#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A calendar date without a time of day (midnight).
struct Date {
    int Year = 1970;
    int Month = 1;  // 1 to 12
    int Day = 1;    // 1 to 31

    bool operator==(const Date&) const = default;
};

// What an ad load asks for: targeting that the player's consent allows. Immutable once built; made
// through AdRequest::Builder as phone ad SDKs do.
class AdRequest {
public:
    class Builder;

    AdRequest() = default;

    [[nodiscard]] const std::optional<Date>& Birthday() const noexcept { return birthday_; }
    [[nodiscard]] const std::optional<bool>& ChildDirected() const noexcept { return childDirected_; }
    // Sorted by key; a key added twice keeps its last value.
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& Extras() const noexcept {
        return extras_;
    }

    // "birthday=1985-01-01;child=false;max_ad_content_rating=MA": birthday and child where set, then
    // the extras sorted by key. Tests and scenario scripts compare requests in this form.
    [[nodiscard]] std::string Describe() const;

private:
    std::optional<Date> birthday_;
    std::optional<bool> childDirected_;
    std::map<std::string, std::string, std::less<>> extras_;
};

class AdRequest::Builder {
public:
    Builder& SetBirthday(Date birthday);
    Builder& TagForChildDirectedTreatment(bool childDirected);
    Builder& AddExtra(std::string_view key, std::string_view value);
    [[nodiscard]] AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace engine
