#include "vproc/ReportRecorder.h"

#include <QMutexLocker>

void ReportRecorder::record(const unsigned char* data, int length)
{
    RecordedReport r;
    r.length = length;
    // Byte 0 is the report ID; the report proper follows.
    const unsigned char* report = data && length > 1 ? data + 1 : nullptr;
    const int size = report ? length - 1 : 0;
    r.sequence = wire::wordAt(report, size, 0);
    r.command = wire::wordAt(report, size, 12);
    if (size > wire::PayloadOffset) {
        const int n = qMin(size - wire::PayloadOffset, wire::PayloadSize);
        r.payload = UCharBuffer(report + wire::PayloadOffset, report + wire::PayloadOffset + n);
    }
    r.valid = length == wire::OutputReportSize && data[0] == 0
        && wire::wordAt(report, size, 4) == wire::ReportMagic && wire::isValidReport(report, size);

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
