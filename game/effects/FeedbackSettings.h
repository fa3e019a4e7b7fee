#pragma once

namespace Vexa {

class GameConfig;

// The player's readability and comfort settings as the effects need them, read live from the
// game manager's settings record (the defaults while there is none: in tests, tools and before
// the first load). Cheap enough for every frame: no file or string work.
class FeedbackSettings {
public:
    // No full-screen flashes, gentler blinks, at most half the camera shake.
    static bool reducedFlashing();
    // 0 (still camera) to 1 (full shake).
    static float shakeStrength();
    // The fighter's hit box shows all the time, not only while it moves slowly.
    static bool alwaysShowHitbox();

    // What a camera kick is multiplied by: the strength, at most half with reduced flashing.
    static float shakeScale();
    static float ShakeScale(const GameConfig& config);
    // The blink rate a hit flash may use: reduced flashing keeps it at or under
    // kReducedBlinksPerSecond, the common limit for photosensitive players.
    static float BlinkFrequency(float wanted);
    static constexpr float kReducedBlinksPerSecond = 3.0f;
};

} // namespace Vexa
