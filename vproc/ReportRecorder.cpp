/*
 * Decodes each output report handed to it and keeps it in a list guarded by one mutex, which the
 * queries share. record does its decoding before it takes the mutex, so that only the append is
 * locked. The queries return copies, so a caller can go through a result while new reports come
 * in.
 */
#include "vproc/ReportRecorder.h"

#include <QMutexLocker>

void ReportRecorder::record(const unsigned char* data, int length)
{
    RecordedReport r;
    r.length = length;
    // Byte 0 is the report ID; the report proper follows. A short report's missing bytes read
    // as zero.
    const unsigned char* bytes = data && length > 1 ? data + 1 : nullptr;
    const int size = bytes ? length - 1 : 0;
    const auto report = wire::decode<wire::Report>(bytes, size);
    r.sequence = report.sequence;
    r.command = report.command;
    // A report that ends before its payload leaves r.payload empty; a longer one is cut at
    // PayloadSize.
    if (size > wire::PayloadOffset)
        r.payload = UCharBuffer(report.payload, report.payload + qMin(size - wire::PayloadOffset, wire::PayloadSize));
    // A malformed report is kept too, with valid false, so a test can still look at it.
    r.valid = length == wire::OutputReportSize && data[0] == 0 && report.magic == wire::ReportMagic
        && wire::isValidReport(bytes, size);

    QMutexLocker lock(&m_mutex);
    m_reports.append(r);
}

QList<RecordedReport> ReportRecorder::reports() const
{
    QMutexLocker lock(&m_mutex);
    return m_reports;
}

QList<RecordedReport> ReportRecorder::reports(quint32 command) const
{
    QMutexLocker lock(&m_mutex);
    QList<RecordedReport> out;
    for (const RecordedReport& r : m_reports) {
        if (r.command == command)
            out.append(r);
    }
    return out;
}

QList<quint32> ReportRecorder::commands() const
{
    QMutexLocker lock(&m_mutex);
    QList<quint32> out;
    out.reserve(m_reports.size());
    for (const RecordedReport& r : m_reports)
        out.append(r.command);
    return out;
}

int ReportRecorder::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_reports.size());
}

int ReportRecorder::count(quint32 command) const
{
    QMutexLocker lock(&m_mutex);
    int n = 0;
    for (const RecordedReport& r : m_reports)
        n += r.command == command ? 1 : 0;
    return n;
}

RecordedReport ReportRecorder::last(quint32 command) const
{
    QMutexLocker lock(&m_mutex);
    // Walked from the newest end, so the first match is the latest.
    for (auto it = m_reports.crbegin(); it != m_reports.crend(); ++it) {
        if (it->command == command)
            return *it;
    }
    return RecordedReport();
}

void ReportRecorder::clear()
{
    QMutexLocker lock(&m_mutex);
    m_reports.clear();
}
