#pragma once

#include "dsp/Elements.h"
#include "dsp/ExactResponse.h"
#include "dsp/PlotGeometry.h"

#include <deque>
#include <vector>

namespace response {

// The exact responses over the curve columns of the EQ display, one frequency per column. The
// display repaints on every drag move, so the work is kept per element: each element's response
// over the columns is computed when the element changes and kept until it changes again, and a
// channel's curve is combined again only when one of its elements changed. Channels are kept by
// slot (the display uses the channel index).
class ExactCurves
{
public:
    // The columns of this geometry; forgets everything kept when they move.
    void setGeometry(const Geometry& g);
    const Geometry& geometry() const { return m_g; }
    // The frequency of curve column curveLeft + i.
    double frequency(int i) const { return m_hz[size_t(i)]; }

    // The channel's combined curve as rows, one per curve column (pointCount()).
    const std::vector<double>& channelRows(int slot, const Elements& elements);
    // One element on its own as rows, one per curve column (the 0 dB row when it is identity).
    void elementRows(int slot, const Elements& elements, int element, std::vector<double>* rows);
    // The channel's complex response, one per curve column.
    const std::vector<dsp::Complex>& channelResponse(int slot, const Elements& elements);

    // The rows of the complex sum of channels, each through its output stage; channels whose
    // stage is muted add nothing.
    struct Source {
        int slot = 0;
        const Elements* elements = nullptr;
        dsp::OutputStage stage;
    };
    void sumRows(const std::vector<Source>& sources, std::vector<double>* rows);

    // The row of a magnitude in dB (floored, so silence stays a number).
    double rowOfDb(double dB) const;

private:
    struct ElementCache {
        Element value;
        bool known = false;       // value was seen and power is valid for it
        bool identity = true;
        // |H|^2 per column, computed in double and kept in single precision (a few millionths
        // of a decibel), which halves what combining a channel reads.
        std::vector<float> power;
        bool complexKnown = false;
        std::vector<dsp::Complex> response;    // H per column, while the sum asks for it
    };
    struct Slot {
        ElementCache elements[ElementCount];
        bool rowsKnown = false;
        std::vector<double> rows;
        // What changed since the rows were combined: -1 nothing, an element, or -2 several.
        int changed = -2;
        // During a drag one element changes again and again: the product of all the others
        // is kept, so combining the channel is one pass instead of one per element.
        int restElement = -1;
        std::vector<double> rest;
        bool responseKnown = false;
        std::vector<dsp::Complex> response;
    };

    Slot& slot(int index);
    // Brings the slot's elements up to date; true when any changed.
    void update(Slot& s, const Elements& elements);
    void computePower(ElementCache& c, int element);
    void computeResponse(ElementCache& c, int element);
    // rows[i] = the row of 10 log10(power[i]), for every column.
    void powerToRows(const double* power, double* rows) const;

    Geometry m_g;
    std::vector<double> m_hz;
    std::vector<double> m_sin2;                  // sin^2(w / 2) per column
    std::vector<double> m_product;               // a channel's |H|^2 while it is combined
    std::vector<dsp::Complex> m_z1, m_z2;        // e^(-j w), e^(-2 j w) per column
    std::deque<Slot> m_slots;   // a deque: a new slot leaves the others' rows where they are
};

} // namespace response
