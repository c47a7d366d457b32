#pragma once

#include "report/Sheet.h"
#include "report/TuneReport.h"

// The pages of the tune report, each drawn on its own sheet.
namespace report {

struct Context {
    const Subject& subject;
    DspConfig flat;          // the defaults, for a bypassed equaliser
    QString fingerprint;
    int pages = 0;
};

QString tr(const char* text);

void drawFrontPage(const Sheet& sheet, const Context& context);
void drawChannelPage(const Sheet& sheet, const Context& context, int chn);
void drawOverviewPage(const Sheet& sheet, const Context& context);
// The line under every page: fingerprint, model and tune, page number.
void drawFooter(const Sheet& sheet, const Context& context, int page);

// The words for a channel's settings, shared by the front page's table and the channel pages.
QString roleText(const DspConfig& config, int chn);
QString crossoverText(const DspConfig& config, int chn, int band);
QString gainText(const DspConfig& config, int chn);
QString delayText(const DspConfig& config, int chn);
QString phaseText(const DspConfig& config, int chn);

} // namespace report
