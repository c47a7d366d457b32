#pragma once

#include "cli/SessionOptions.h"

#include <QStringList>

// Where and how finely the response command samples the axis, and which channels it sums.
struct ResponseRange {
    double from = 20.0;      // Hz
    double to = 20000.0;
    int points = 200;        // log-spaced, both ends included
    QStringList sum;         // --sum: the channels to add up; empty for one channel's response
    bool sumGiven = false;
};

// One run of tuvo-cli as the command line asks for it.
struct Request {
    QString command;
    QStringList args;        // the command's own arguments
    bool json = false;       // status: for machines
    bool assumeYes = false;  // restore: no question
    bool verbose = false;    // the link's log lines and notices on stderr
    int reportScene = -1;    // report: the stored position 0..9 (--scene), -1 for the live one
    QString reportFile;      // report: a scene file instead (--file)
    QString format;          // export-filters, export-sweep: the file form (--format); empty: the first
    bool crossovers = false; // import-filters: take the high- and low-passes the model offers
    bool preamp = false;     // import-filters: take the preamp as an output gain change
    // autoeq: the target (flat, car or a house-curve file), the microphone positions, the
    // largest boost, whether to write the bands, and the range's ends when given (0: the
    // channel's pass band decides).
    QString target = QStringLiteral("flat");
    int positions = 1;
    double maxBoost = 6.0;
    bool apply = false;
    double eqFrom = 0.0;
    double eqTo = 0.0;
    // export-sweep, autoeq: the microphone calibration file, "none", or empty for the window's.
    QString calibration;
    SessionOptions session;
    ResponseRange range;
};
