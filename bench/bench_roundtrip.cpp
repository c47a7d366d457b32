// One report's round trip through the device link: GUI thread -> writer thread -> HID seam
// (a loopback with no latency of its own) -> reader thread -> queued slot on the GUI thread.
// Prints the median, 90th percentile and mean per trip over a few thousand trips.

#include "device/CustomEvent.h"
#include "device/DataReader.h"
#include "device/DataWriter.h"
#include "device/HidBackend.h"
#include "device/WireRecords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// Every written report comes straight back as input to the read handle.
class Loopback : public HidBackend
{
public:
    class Handle : public HidHandle
    {
    public:
        explicit Handle(Loopback* owner) : m_owner(owner) {}
        int read(unsigned char* data, int length, int timeoutMs) override
        {
            std::unique_lock<std::mutex> lock(m_owner->m_mutex);
            // The wait gives up the mutex while it sleeps, so a write can queue a report
            // meanwhile. The predicate is tested first, so a report already queued is returned at
            // once, and a timeout yields 0, meaning no data.
            if (!m_owner->m_ready.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                           [this] { return !m_owner->m_queue.empty(); }))
                return 0;
            const std::vector<unsigned char> report = std::move(m_owner->m_queue.front());
            m_owner->m_queue.pop_front();
            // A report longer than the caller's buffer is cut to length, and the rest is lost
            // because the entry has already left the queue.
            const int n = std::min(length, int(report.size()));
            std::memcpy(data, report.data(), size_t(n));
            return n;
        }
        int write(const unsigned char* data, int length) override
        {
            {
                std::lock_guard<std::mutex> lock(m_owner->m_mutex);
                // The first written byte is skipped, so a write of n bytes is read back as n - 1.
                // The length must therefore be at least 1.
                m_owner->m_queue.emplace_back(data + 1, data + length);
            }
            // Notified after the lock's scope has closed, so the woken reader does not run
            // straight into a held mutex.
            m_owner->m_ready.notify_one();
            return length;
        }

    private:
        // Not owned: the loopback must outlive its handles.
        Loopback* m_owner;
    };

    std::unique_ptr<HidHandle> open(unsigned short, unsigned short, HidOpenError* error) override
    {
        if (error)
            *error = HidOpenError::None;
        return std::make_unique<Handle>(this);
    }
    void exit() override {}

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::vector<unsigned char>> m_queue;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerLinkMetaTypes();
    constexpr int Warmup = 200;
    constexpr int Trips = 5000;

    Loopback loopback;
    setHidBackend(&loopback);
    {
        auto device = std::make_shared<HidDevice>(0x2018, 0x0101);
        QThread writerThread;
        auto* writer = new DataWriter;
        writer->moveToThread(&writerThread);
        writerThread.start();
        // The event must be on the heap, since the event queue takes ownership and deletes it
        // after delivery on the writer's thread.
        QCoreApplication::postEvent(writer, new HidChangeEvent(device));
        DataReader reader;
        reader.setDevice(device);
        reader.start();

        std::vector<qint64> trips;
        trips.reserve(Trips);
        QElapsedTimer clock;
        int sent = 0;
        wire::BandRecord band{};
        auto sendOne = [&] {
            band.band = quint32(sent++ % 31);
            clock.start();
            writer->sendCmd(CmdSetEqBand, &band, sizeof band);
        };
        // With app as context, a signal emitted on another thread is queued to this one, so clock,
        // sent and trips need no lock.
        QObject::connect(&reader, &DataReader::dataRecieved, &app, [&](UCharBuffer, bool bError) {
            const qint64 ns = clock.nsecsElapsed();
            if (bError)
                std::fprintf(stderr, "corrupted report in the loop\n");
            // sent already counts the trip just finished: replies 1 to 200 are warm-up, 201 to
            // 5200 are kept, and the 5200th ends the loop.
            if (sent > Warmup)
                trips.push_back(ns);
            if (sent < Warmup + Trips)
                sendOne();
            else
                app.quit();
        });
        // Starts the chain once the event loop runs. Each reply sends the next report, so one is
        // in flight at a time and a single clock is enough.
        QTimer::singleShot(0, &app, sendOne);
        app.exec();

        reader.stop();
        writerThread.quit();
        // The writer may be deleted from here only once its thread has finished.
        writerThread.wait();
        delete writer;

        std::sort(trips.begin(), trips.end());
        double mean = 0;
        for (qint64 t : trips)
            mean += double(t);
        mean /= double(trips.size());
        std::printf("round trips: %zu\nmedian: %.1f us\np90: %.1f us\nmean: %.1f us\n", trips.size(),
                    double(trips[trips.size() / 2]) / 1000.0, double(trips[trips.size() * 9 / 10]) / 1000.0,
                    mean / 1000.0);
    }
    setHidBackend(nullptr);
    return 0;
}
