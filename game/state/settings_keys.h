#pragma once

#include <array>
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
// The desktop's settings: full screen (1 on, 2 off; absent: the window's default), the music and
// effects volumes in tenths (seeded with 10), and the key of each driving action by its name
// (absent or empty: the default key).
inline constexpr std::string_view Fullscreen = "Fullscreen";
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view EffectsVolume = "EffectsVolume";
inline constexpr std::array<std::string_view, 6> DrivingKeys = {"KeyThrottle", "KeyBrake",     "KeyLeft",
                                                                "KeyRight",    "KeyHandbrake", "KeyHitch"};

inline constexpr std::string_view TruckOwnershipPrefix = "TruckNo";
inline constexpr std::string_view TrailerOwnershipPrefix = "TrailerNo";
}  // namespace keys

// "TruckNo" + index in decimal digits: truck 12 is "TruckNo12". The vehicle is owned when the stored
// value equals its index.
std::string TruckKey(int index);
std::string TrailerKey(int index);

}  // namespace game
