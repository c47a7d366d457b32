#include "dsp/Elements.h"

#include <cmath>

namespace response {

namespace {

// The family code is written as a 32-bit float; read it back with the same precision.
const double FamilyBase = double(float(0.70710677));
const double FamilyStep = double(float(0.013));

} // namespace

int familyIndex(double familyCode)
{
    const double t = std::trunc((familyCode - FamilyBase) / FamilyStep);
    if (!(t > 0.0))
        return 0;
    return t > 1000.0 ? 1000 : int(t);
}

} // namespace response
