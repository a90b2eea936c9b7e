#pragma once
// Names of the central scene objects that several subsystems find, so each is spelled once.

namespace pd::objects {

inline constexpr const char* SpherePound = "SpherePound";
inline constexpr const char* SphereZero = "SphereZero";
inline constexpr const char* Capsule = "Capsule";
inline constexpr const char* buratos = "buratos";
inline constexpr const char* btPanel = "btPanel";
inline constexpr const char* txtAdsInfo = "txtAdsInfo";

}  // namespace pd::objects
