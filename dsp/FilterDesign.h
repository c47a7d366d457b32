#pragma once

#include <array>
#include <complex>

// The processor's digital filters, designed as it runs them: at a fixed sample rate, each
// element a cascade of second-order sections obtained from its analogue prototype by the
// bilinear transform with the corner (or centre) frequency pre-warped, so the digital filter
// meets the prototype exactly there.
namespace dsp {

// The rate the processor's filters run at.
constexpr double SampleRate = 48000.0;
constexpr double Pi = 3.14159265358979323846;

using Complex = std::complex<double>;

enum class Pass { High, Low };
// The crossover families by the index the image carries (0 Butterworth, 1 Bessel, 2 Linkwitz).
enum class Family { Butterworth = 0, Bessel = 1, Linkwitz = 2 };

// The longest crossover (order 8) and the steepest Linkwitz (two fourth-order halves) take
// four sections.
constexpr int MaxOrder = 8;
constexpr int MaxSections = 4;

// One section, normalised to a0 = 1: H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
// A first-order section has b2 = a2 = 0.
struct Biquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a1 = 0.0, a2 = 0.0;

    // The response at z = e^(j w), w in radians per sample, given e^(-j w) and e^(-2 j w).
    Complex at(Complex z1, Complex z2) const
    {
        return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2);
    }
};

// A chain of sections; no section at all passes everything unchanged.
struct Cascade {
    std::array<Biquad, MaxSections> sections{};
    int count = 0;

    bool isIdentity() const { return count == 0; }
    void append(const Biquad& s) { sections[size_t(count++)] = s; }
    // The complex response at a frequency in Hz.
    Complex at(double hz, double fs = SampleRate) const;
};

// e^(-j w) and e^(-2 j w) for a frequency in Hz.
struct UnitDelay {
    Complex z1, z2;
    static UnitDelay at(double hz, double fs = SampleRate);
};

// The audio-EQ-cookbook peaking section: gain in dB at the centre, Q as the cookbook defines it.
// Identity for a gain of 0, and for a value the processor could not run (centre not inside
// 0 .. fs/2, Q not above 0, anything not a number).
Cascade peaking(double gainDb, double centreHz, double q, double fs = SampleRate);

// A high- or low-pass of order 1 .. 8 (6 dB/oct each). Butterworth: maximally flat, -3 dB at
// the corner. Bessel: the maximally flat delay, scaled so it too is -3 dB at the corner.
// Linkwitz, even orders: the Butterworth of half the order squared, -6 dB at the corner, so a
// high- and low-pass pair sums flat. An odd-order Linkwitz does not exist (a squared filter has
// an even order); it is drawn as the Butterworth of that order, whose high- and low-pass pair
// also sums to a flat magnitude. Identity for order 0, and for a corner not inside 0 .. fs/2;
// orders above 8 are taken as 8.
Cascade crossover(Pass pass, Family family, int order, double cornerHz, double fs = SampleRate);

} // namespace dsp
