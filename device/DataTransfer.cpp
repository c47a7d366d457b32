#include "device/DataTransfer.h"

#include "device/CustomEvent.h"
#include "device/DataReader.h"
#include "device/DataWriter.h"
#include "device/LongOperation.h"
#include "device/ReqInfo.h"
#include "device/ResponseWatch.h"
#include "device/WireRecords.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

// The next chunk a write sends: its header and up to `count` words of the request's data from
// the done words on. The last word of data whose size is not a multiple of four is padded with
// zeros.
template <typename Chunk>
Chunk nextWriteChunk(const ReqInfo& req, int count)
{
    Chunk chunk{};
    chunk.header = {quint32(req.doneWords), quint32(count)};
    const int from = req.doneWords * wire::WordSize;
    const int bytes = std::min({count * wire::WordSize, int(sizeof chunk.data), int(req.data.size()) - from});
    if (bytes > 0)
        std::memcpy(chunk.data, req.data.constData() + from, size_t(bytes));
    return chunk;
}

} // namespace

DataTransfer::DataTransfer(QObject* parent)
    : QObject(parent)
    , m_writerThread(new QThread(this))
    , m_writer(new DataWriter)
    , m_reader(new DataReader(this))
    , m_responseWatch(new ResponseWatch(ResponseWatch::SilenceLimitMs, this))
    , m_stallWatch(new ResponseWatch(ResponseWatch::StallLimitMs, this))
{
    m_writerThread->setObjectName(QStringLiteral("HID writer"));
    m_reader->setObjectName(QStringLiteral("HID reader"));
    m_writer->moveToThread(m_writerThread);
    m_writerThread->start();
    // The reader already hands its reports over to this thread in a posted event and emits
    // them here: a direct call saves each reply a second pass through the event loop.
    connect(m_reader, &DataReader::dataRecieved, this, &DataTransfer::doDataRecieved, Qt::AutoConnection);
}

DataTransfer::~DataTransfer()
{
    abortAll();
    m_reader->stop();
    m_writerThread->quit();
    m_writerThread->wait();
    delete m_writer;
}

bool DataTransfer::readData(CmdCode cmd, int length, void* buffer, bool chunk, int timeoutMs)
{
    return transfer({cmd}, UCharBuffer(), false, length, buffer, nullptr, chunk, timeoutMs);
}

bool DataTransfer::sendData(CmdCode cmd, const void* buffer, int length, bool chunk, int timeoutMs)
{
    // A write only reads from buffer.
    return transfer({cmd}, UCharBuffer(), true, length, const_cast<void*>(buffer), nullptr, chunk, timeoutMs);
}

bool DataTransfer::query(CmdCode cmd, const void* requestData, int requestLength, int length, void* buffer,
                         bool chunk, int timeoutMs)
{
    UCharBuffer request;
    if (requestData && requestLength > 0) {
        const auto* bytes = static_cast<const unsigned char*>(requestData);
        request = UCharBuffer(bytes, bytes + requestLength);
    }
    return transfer({cmd}, request, false, length, buffer, nullptr, chunk, timeoutMs);
}

ReqInfo* DataTransfer::createRequest(const QList<CmdCode>& codes, const UCharBuffer& requestData, bool isWrite,
                                     int length, const void* source, bool chunked, int timeoutMs)
{
    auto* req = new ReqInfo(timeoutMs);
    req->codes = codes;
    req->requestData = requestData;
    req->lastCode = codes.first();
    req->isWrite = isWrite;
    req->totalWords = std::max(1, int((qint64(length) + 3) / 4));
    req->doneWords = 0;
    req->chunked = chunked;
    req->data = UCharBuffer(length, 0);
    for (CmdCode code : codes)
        m_requests.insert(code, req);
    m_responseWatch->setAwaiting(true);
    m_stallWatch->setAwaiting(true);
    connect(req, &ReqInfo::reload, this, &DataTransfer::reloadData);
    if (isWrite && length > 0)
        std::memcpy(req->data.data(), source, size_t(length));
    return req;
}

bool DataTransfer::transfer(const QList<CmdCode>& codes, const UCharBuffer& requestData, bool isWrite, int length,
                            void* buffer, CmdCode* replyCode, bool chunk, int timeoutMs)
{
    if (codes.isEmpty() || length < 0 || (isWrite && length > 0 && !buffer) || LongOperation::isStopping())
        return false;
    const bool wait = isWrite || buffer;

    if (ReqInfo* existing = m_requests.value(codes.first())) {
        // A repeated poll only re-sends the outstanding report. A caller that waits for its own
        // data or reply would be told "done" for someone else's request, so it is refused.
        if (wait) {
            qWarning("transfer(): cmd %#x is still outstanding, request refused !!!", uint(codes.first()));
            return false;
        }
        return continueRequest(existing);
    }

    ReqInfo* req = createRequest(codes, requestData, isWrite, length, buffer, length > wire::PayloadSize || chunk,
                                 timeoutMs);
    if (!sendCurrent(req)) {
        unmap(req);
        delete req;
        emit cmdSendError(codes.first());
        return false;
    }
    if (!wait)
        return true;

    QEventLoop loop;
    req->loop = &loop;
    loop.exec();
    req->loop = nullptr;
    if (!req->finished) {
        // The loop was ended from outside (the application is quitting): give up the request.
        unmap(req);
        req->timer->stop();
        req->finished = true;
    }
    const bool ok = req->succeeded;
    if (ok) {
        if (replyCode)
            *replyCode = req->lastCode;
        if (!isWrite && buffer && length > 0)
            std::memcpy(buffer, req->data.constData(), size_t(length));
    }
    delete req;
    return ok;
}

bool DataTransfer::sendDataAsync(CmdCode cmd, const void* data, int length, int timeoutMs,
                                 std::function<void(bool ok)> done)
{
    if (length < 0 || (length > 0 && !data) || LongOperation::isStopping())
        return false;
    if (m_requests.contains(cmd)) {
        qWarning("transfer(): cmd %#x is still outstanding, request refused !!!", uint(cmd));
        return false;
    }
    // Always one report: a payload too long for it is refused by the framing, which says so,
    // and the refusal is reported like any other send error.
    ReqInfo* req = createRequest({cmd}, UCharBuffer(), true, length, data, false, timeoutMs);
    if (!sendCurrent(req)) {
        unmap(req);
        delete req;
        emit cmdSendError(cmd);
        return false;
    }
    req->onFinished = std::move(done);
    return true;
}

bool DataTransfer::sendCurrent(ReqInfo* req)
{
    UCharBuffer payload;
    if (req->chunked) {
        const int perReport = req->wordsPerReport();
        if (!req->isWrite) {
            wire::DataChunk request{};
            request.header = {quint32(req->doneWords), quint32(perReport)};
            payload = wire::encode(request);
        } else if (req->codes.first() == CmdUpgradeData) {
            auto chunk = nextWriteChunk<wire::UpgradeChunk>(*req, std::min(req->totalWords - req->doneWords, perReport));
            chunk.totalWords = quint32(req->totalWords);
            payload = wire::encode(chunk);
        } else {
            payload = wire::encode(
                nextWriteChunk<wire::DataChunk>(*req, std::min(req->totalWords - req->doneWords, perReport)));
        }
    } else {
        payload = req->isWrite ? req->data : req->requestData;
    }

    if (!m_writer->sendCmd(req->codes.first(), payload.constData(), int(payload.size())))
        return false;
    if (req->timeoutMs > 0)
        req->timer->start(req->timeoutMs);
    return true;
}

bool DataTransfer::continueRequest(ReqInfo* req)
{
    if (req->doneWords < req->totalWords) {
        if (sendCurrent(req))
            return true;
        const CmdCode code = req->codes.first();
        const bool waited = req->waited();
        finish(req, false);
        if (!waited)
            emit cmdSendError(code);
        return false;
    }
    finish(req, true);
    return true;
}

void DataTransfer::finish(ReqInfo* req, bool ok)
{
    if (req->finished)
        return;
    unmap(req);
    req->timer->stop();
    req->finished = true;
    req->succeeded = ok;
    if (req->loop) {
        // The waiting call takes over: it copies the reply and deletes the request once its
        // loop has unwound (after any wait started inside it).
        req->loop->exit(ok ? 1 : 0);
        return;
    }
    // Out of the map before anyone hears of it, so a receiver may start the next request
    // under the same code.
    const CmdCode code = req->lastCode;
    const UCharBuffer data = req->data;
    const bool deliver = ok && !req->isWrite && !req->onFinished;
    std::function<void(bool)> done = std::move(req->onFinished);
    delete req;
    if (deliver)
        emit dataRecieved(code, data);
    if (done)
        done(ok);
    else
        emit requestEnded(code, ok);
}

void DataTransfer::unmap(ReqInfo* req)
{
    // Only the entries that still lead to this request: a later request may have taken over
    // one of its codes.
    for (CmdCode code : std::as_const(req->codes)) {
        auto it = m_requests.find(code);
        if (it != m_requests.end() && it.value() == req)
            m_requests.erase(it);
    }
    m_responseWatch->setAwaiting(!m_requests.isEmpty());
    m_stallWatch->setAwaiting(!m_requests.isEmpty());
}

void DataTransfer::cancel(CmdCode cmd)
{
    if (ReqInfo* req = m_requests.value(cmd))
        finish(req, false);
}

void DataTransfer::abortAll()
{
    QList<QPointer<ReqInfo>> requests;
    for (ReqInfo* req : distinctRequests())
        requests.append(req);
    // Ending one request may run code that ends others; the guards skip those.
    for (const QPointer<ReqInfo>& req : std::as_const(requests)) {
        if (req && !req->finished)
            finish(req, false);
    }
}

void DataTransfer::setDevice(const HidDevicePtr& device)
{
    const HidDeviceWeak weak(device);
    m_responseWatch->reset();
    m_stallWatch->reset();
    m_reader->setDevice(weak);
    QCoreApplication::postEvent(m_writer, new HidChangeEvent(weak));
    if (!m_readerStarted && device && device->isOpen()) {
        m_readerStarted = true;
        m_reader->start();
    }
}

QList<ReqInfo*> DataTransfer::distinctRequests() const
{
    QList<ReqInfo*> distinct;
    for (ReqInfo* req : m_requests) {
        if (!distinct.contains(req))
            distinct.append(req);
    }
    return distinct;
}

int DataTransfer::outstanding() const
{
    return int(distinctRequests().size());
}

void DataTransfer::doDataRecieved(UCharBuffer dat, bool bError)
{
    // Whatever it holds, a report shows that the processor is there and talking.
    m_responseWatch->replyReceived();
    m_stallWatch->replyReceived();
    const int size = int(dat.size());
    if (size < wire::PayloadOffset)
        return;   // not even a command word to match
    const auto report = wire::decode<wire::Report>(dat.constData(), size);
    const CmdCode code = CmdCode(report.command);
    ReqInfo* req = m_requests.value(code);
    if (!req)
        return;
    req->lastCode = code;
    // Only a whole, checked report has a payload worth reading.
    const bool bad = bError || size != wire::ReportSize;
    const unsigned char* payload = bad ? nullptr : report.payload;
    if (req->chunked)
        handleChunkReply(req, payload, bad);
    else
        handleSingleReply(req, payload, bad);
}

void DataTransfer::handleChunkReply(ReqInfo* req, const unsigned char* payload, bool bError)
{
    wire::DataChunk reply{};
    if (!bError) {
        reply = wire::decode<wire::DataChunk>(payload, wire::PayloadSize);
        // The processor answers each chunk with its word offset; another offset is a stale or
        // stray reply, and the time-out re-sends.
        if (reply.header.wordOffset != quint32(req->doneWords))
            return;
    }
    req->timer->stop();
    if (!bError) {
        const quint32 remaining = quint32(req->totalWords - req->doneWords);
        int words;
        if (req->isWrite) {
            // Never more than this report carried, whatever the processor claims.
            const quint32 sent = std::min(remaining, quint32(req->wordsPerReport()));
            words = int(std::min(reply.header.wordCount, sent));
        } else {
            // Never more than the reply has room for or the request still needs.
            words = int(std::min({reply.header.wordCount, quint32(wire::ChunkWords), remaining}));
            const int from = req->doneWords * wire::WordSize;
            const int bytes = std::min(words * wire::WordSize, int(req->data.size()) - from);
            if (bytes > 0)
                std::memcpy(req->data.data() + from, reply.data, size_t(bytes));
        }
        req->doneWords += words;
    }
    QPointer<ReqInfo> guard(req);
    const CmdCode code = req->codes.first();
    const int done = req->doneWords;
    const int total = req->totalWords;
    if (done < total) {
        // The next report leaves first: whatever the receivers of the progress do (a notice
        // on screen) then overlaps its trip to the processor instead of delaying it.
        if (!continueRequest(req) || !guard || req->finished)
            return;
        emit progressChanged(code, done, total);
        return;
    }
    // The last reply: the progress is told before the result, as receivers expect.
    emit progressChanged(code, done, total);
    // A receiver of the progress may have cancelled the request.
    if (!guard || req->finished)
        return;
    continueRequest(req);
}

void DataTransfer::handleSingleReply(ReqInfo* req, const unsigned char* payload, bool bError)
{
    req->timer->stop();
    if (!bError) {
        if (!req->isWrite && !req->data.isEmpty())
            std::memcpy(req->data.data(), payload, size_t(std::min(int(req->data.size()), wire::PayloadSize)));
        req->doneWords = req->totalWords;
    }
    continueRequest(req);
}

void DataTransfer::reloadData()
{
    auto* req = qobject_cast<ReqInfo*>(sender());
    if (!req || req->finished)
        return;
    qWarning("recive data timeout, pReq->Cmd:%#x  !!!!", uint(req->codes.first()));
    continueRequest(req);
}
