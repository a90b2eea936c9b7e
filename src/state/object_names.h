#pragma once
// The register of scene-object names the code finds: one constant each, so a rename in the scene
// is one edit here.

namespace pd::objects {

// The arena and the fly.
inline constexpr const char* SpherePound = "SpherePound";
inline constexpr const char* SphereZero = "SphereZero";
inline constexpr const char* arenaDome = "kupol_SpherePound";  // the dome shell over the field of play
inline constexpr const char* Capsule = "Capsule";
inline constexpr const char* buratos = "buratos";
inline constexpr const char* TargetToFloat = "TargetToFloat";
inline constexpr const char* directionalLight = "Directional Light";

// Buttons and what stands behind them.
inline constexpr const char* btPanel = "btPanel";
inline constexpr const char* btStart = "btStart";
inline constexpr const char* btStartCapture = "btStartCapture";
inline constexpr const char* btSound = "btSound";
inline constexpr const char* btSoundCapture = "btSoundCapture";
inline constexpr const char* btLevel = "btLevel";
inline constexpr const char* btLevelCapture = "btLevelCapture";
inline constexpr const char* btScore = "btScore";
inline constexpr const char* btScoreCapture = "btScoreCapture";
inline constexpr const char* btClose = "btClose";
inline constexpr const char* btCloseCapture = "btCloseCapture";
inline constexpr const char* btCloseAds = "btCloseAds";
inline constexpr const char* btBack = "btBack";
inline constexpr const char* btPause = "btPause";
inline constexpr const char* btResume = "btResume";
inline constexpr const char* btPlayMore = "btPlayMore";
inline constexpr const char* btRate = "btRate";
inline constexpr const char* cubeAds = "cubeAds";

// Labels.
inline constexpr const char* txtAdsInfo = "txtAdsInfo";
inline constexpr const char* txtBalls = "txtBalls";
inline constexpr const char* txtScore = "txtScore";
inline constexpr const char* txtTime = "txtTime";
inline constexpr const char* txtPlusOne = "txt+1";

// Sounds.
inline constexpr const char* bubls_come = "bubls_come";
inline constexpr const char* bulk1 = "bulk1";

// The help screen's picture of the fly.
inline constexpr const char* helpPicture[] = {"fly_body_OnHelp", "wing_rotate_right_OnHelp",
                                              "wing_rotate_left_OnHelp"};

}  // namespace pd::objects
