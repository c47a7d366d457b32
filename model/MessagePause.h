#pragma once

// The pauses that keep a step's message on screen long enough to read, as local event loops
// (the interface stays responsive meanwhile).
namespace messagepause {

// Waits about ms milliseconds times the scale.
void pause(int ms);
// 1 as designed; tests that walk through many steps shorten the pauses.
void setScale(double scale);

} // namespace messagepause
