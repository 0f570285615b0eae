#pragma once

#include <string>
#include <string_view>

namespace game {

// Every key of the settings store, exactly as stored. Absent integers read 0, absent strings "".
namespace keys {
inline constexpr std::string_view Fog = "Fog";
inline constexpr std::string_view Day = "Day";
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view QualitySetting = "QualitySetting";
inline constexpr std::string_view TotalMoney = "TotalMoney";
inline constexpr std::string_view MoneyGiven = "MoneyGiven";
inline constexpr std::string_view Graphics = "Graphics";
inline constexpr std::string_view LevelCompleteT = "LevelCompleteT";
inline constexpr std::string_view ParkingLevelCompleted = "ParkingLevelCompleted";
inline constexpr std::string_view TruckNoUnlock = "TruckNoUnlock";
inline constexpr std::string_view TrailerNoUnlock = "TrailerNoUnlock";
inline constexpr std::string_view Tutorial = "Tutorial";
inline constexpr std::string_view Gdpr = "Gdpr";
inline constexpr std::string_view DayOrNight = "DayOrNight";

inline constexpr std::string_view TruckOwnershipPrefix = "TruckNo";
inline constexpr std::string_view TrailerOwnershipPrefix = "TrailerNo";
}  // namespace keys

// "TruckNo" + index in decimal digits: truck 12 is "TruckNo12". The vehicle is owned when the stored
// value equals its index.
std::string TruckKey(int index);
std::string TrailerKey(int index);

}  // namespace game
