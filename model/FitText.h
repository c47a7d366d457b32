#pragma once

#include "dsp/AutoEq.h"

#include <QLocale>
#include <QString>

// The words in which the fit from a measurement gives its figures, for the window and for
// tuvo-cli alike. The window's come from the catalogue (context "EqFitBox") in the locale's
// number forms; the command line's are plain English in C number forms. The tolerance they name
// is the one the verdict is taken against, autoeq::ToleranceDb.
namespace fittext {

// "80 Hz", "1.3 kHz".
QString hzText(double hz, const QLocale& locale = QLocale());

// The verdict on a residual as the window gives it: "Within ±1.5 dB." or "Not within ±1.5 dB
// at 80 Hz – 120 Hz, 5.0 kHz." (a stretch whose ends read the same is one frequency).
QString verdict(const autoeq::Residual& r);
// The same as a clause of a command-line line: "within ±1.5 dB" or "not within ±1.5 dB at
// 80 Hz – 120 Hz, 5.0 kHz".
QString plainVerdict(const autoeq::Residual& r);

} // namespace fittext
