#pragma once

#include "device/CmdCode.h"
#include "device/HidDevice.h"
#include "device/UCharBuffer.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <functional>

class DataReader;
class DataWriter;
class QThread;
class ReqInfo;
class ResponseWatch;

// The request engine: turns requests into reports, cuts long transfers into chunks, matches
// the replies that come back and re-sends the current report whenever the processor stays
// silent for the request's time-out. Lives on the GUI thread; reports leave through the writer
// thread and arrive from the reader thread.
//
// A call waits (in a local event loop, so the GUI keeps running and other requests proceed)
// when it is a write or has a buffer to fill; a read without buffer returns after sending and
// delivers its result through dataRecieved().
class DataTransfer : public QObject
{
    Q_OBJECT

public:
    explicit DataTransfer(QObject* parent = nullptr);
    ~DataTransfer() override;

    // The core operation. buffer: for a write the `length` bytes to send, otherwise where the
    // reply is copied (may be null). replyCode receives the code that completed the request.
    // chunk forces chunking for 48 bytes or fewer.
    bool transfer(const QList<CmdCode>& codes, const UCharBuffer& requestData, bool isWrite, int length,
                  void* buffer, CmdCode* replyCode = nullptr, bool chunk = false, int timeoutMs = 1000);
    bool readData(CmdCode cmd, int length, void* buffer, bool chunk = false, int timeoutMs = 1000);
    bool sendData(CmdCode cmd, const void* buffer, int length, bool chunk = false, int timeoutMs = 1000);
    bool query(CmdCode cmd, const void* requestData, int requestLength, int length, void* buffer,
               bool chunk = false, int timeoutMs = 1000);

    // While a stopped operation unwinds (LongOperation), every request is refused: nothing
    // more of it goes out.

    // A single-report write that does not wait: `done` learns the outcome once the request
    // has left the engine (answered, cancelled or aborted). False, with `done` never called,
    // when the report cannot be sent (also a payload over 48 bytes: logged, and cmdSendError)
    // or the code is already outstanding. Lets the command queue run without nesting event
    // loops.
    bool sendDataAsync(CmdCode cmd, const void* data, int length, int timeoutMs,
                       std::function<void(bool ok)> done);

    // Ends the outstanding request reachable under cmd, if any; a waiting caller gets false.
    void cancel(CmdCode cmd);
    // Ends every outstanding request; waiting callers get false.
    void abortAll();
    // Hands the device (or none) to the reader and the writer.
    void setDevice(const HidDevicePtr& device);

    // Whether the processor answers: see ResponseWatch.
    ResponseWatch* responseWatch() const { return m_responseWatch; }
    // The same watch with the longer limit of an operation behind a notice (StallLimitMs).
    ResponseWatch* stallWatch() const { return m_stallWatch; }

    // Distinct requests outstanding, and whether one is reachable under cmd.
    int outstanding() const;
    bool isOutstanding(CmdCode cmd) const { return m_requests.contains(cmd); }

signals:
    void dataRecieved(CmdCode cmd, UCharBuffer dat);
    void progressChanged(CmdCode cmd, int cur, int total);
    void cmdSendError(CmdCode cmd);
    // A request nobody waits for in a loop has left the engine (answered, cancelled, aborted).
    void requestEnded(CmdCode cmd, bool ok);

public slots:
    // Every input report; bError marks one that failed the input check.
    void doDataRecieved(UCharBuffer dat, bool bError);
    // The sender's timer ran out: send its current report again.
    void reloadData();

private:
    ReqInfo* createRequest(const QList<CmdCode>& codes, const UCharBuffer& requestData, bool isWrite,
                           int length, const void* source, bool chunked, int timeoutMs);
    // Sends the request's current report and restarts its timer; false when refused.
    bool sendCurrent(ReqInfo* req);
    // Sends the next report, or completes the request when every word is done.
    bool continueRequest(ReqInfo* req);
    // Takes the request out of the engine with the given outcome: a waiting caller's loop
    // returns, otherwise the request is deleted and its result delivered.
    void finish(ReqInfo* req, bool ok);
    void unmap(ReqInfo* req);
    // Each outstanding request once, although it may be reachable under several codes.
    QList<ReqInfo*> distinctRequests() const;
    void handleChunkReply(ReqInfo* req, const unsigned char* payload, bool bError);
    void handleSingleReply(ReqInfo* req, const unsigned char* payload, bool bError);

    QMap<CmdCode, ReqInfo*> m_requests;
    QThread* m_writerThread = nullptr;
    DataWriter* m_writer = nullptr;
    DataReader* m_reader = nullptr;
    bool m_readerStarted = false;
    ResponseWatch* m_responseWatch = nullptr;
    ResponseWatch* m_stallWatch = nullptr;
};
