#pragma once

#include "device/UCharBuffer.h"
#include "device/WireRecords.h"

#include <QList>
#include <QMutex>

// One output report as it reached the processor, decoded.
struct RecordedReport {
    quint32 sequence = 0;
    quint32 command = 0;
    UCharBuffer payload;   // the 48 payload bytes (fewer when the report was short)
    int length = 0;        // bytes written, report ID included
    bool valid = false;    // report ID 0, 65 bytes, magic and checksum right

    // The payload read as a wire record; missing bytes read as zero.
    template <typename T>
    T as() const { return wire::decode<T>(payload.constData(), int(payload.size())); }
    quint32 word(int index) const
    {
        return wire::wordAt(payload.constData(), int(payload.size()), index * wire::WordSize);
    }
};

// Keeps every report the processor received, in arrival order, so that a test can assert
// exactly what reached the wire. Safe to use from any thread.
class ReportRecorder
{
public:
    // Decodes and keeps one output report (report ID first).
    void record(const unsigned char* data, int length);

    QList<RecordedReport> reports() const;
    // Only the reports with this command code.
    QList<RecordedReport> reports(quint32 command) const;
    QList<quint32> commands() const;
    int count() const;
    int count(quint32 command) const;
    // The most recent report with this code (an empty record, command 0, when none).
    RecordedReport last(quint32 command) const;
    void clear();

private:
    mutable QMutex m_mutex;
    QList<RecordedReport> m_reports;
};
