#pragma once

#include <QString>

class DataManager;

namespace report {
struct Subject;
}

// The File menu's work on whole tunes: comparing the live tune with a tune file and writing the
// tune report. Each asks what it needs (a file) and tells the outcome in the program's dialogs.
namespace tuneactions {

// Asks for a tune file and shows how the live tune differs from it.
void compareWithFile(DataManager& dm);

// What the report of the live tune says.
report::Subject liveSubject(const DataManager& dm);
// Asks where to write the report, writes it and says so.
void writeReport(const report::Subject& subject);
// The same, to a path already chosen; false when it could not be written (the user was told).
bool writeReportTo(const QString& path, const report::Subject& subject);

} // namespace tuneactions
