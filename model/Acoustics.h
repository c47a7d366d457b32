#pragma once

// How far sound travels in air. One speed for everything that turns times into distances:
// the speaker test's delays, the delays it proposes, and delay fields shown as distances.
namespace acoustics {

// At about 15 °C, as the processor's speaker test measures.
constexpr double SpeedOfSoundMps = 340.0;

constexpr double msForMetres(double metres) { return metres / SpeedOfSoundMps * 1000.0; }
constexpr double metresForMs(double ms) { return ms / 1000.0 * SpeedOfSoundMps; }
constexpr double cmForMs(double ms) { return metresForMs(ms) * 100.0; }
constexpr double msForCm(double cm) { return msForMetres(cm / 100.0); }

} // namespace acoustics
