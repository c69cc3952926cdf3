#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <memory>

class QSslSocket;

// One HTTP GET on a connection of its own (TLS for https). The request carries only Host,
// User-Agent and the cache bypass (Cache-Control and Pragma "no-cache"): none of the language
// or compression headers a general client adds. Redirections are not followed. The body is read
// as it arrives, a piece at a time, so that no more than a small buffer of it is ever held in
// memory; chunked transfer coding is undone.
class HttpGet : public QObject
{
    Q_OBJECT

public:
    enum class Failure {
        None,
        HostNotFound,
        Refused,
        Timeout,         // nothing from the server for the timeout
        Closed,          // the connection ended before the whole answer
        InvalidResponse, // not an HTTP answer, or a broken chunk
        Certificate,     // the TLS handshake or the server's certificate failed
        Other,
    };

    HttpGet(const QUrl &url, const QByteArray &userAgent, int timeoutMs);
    ~HttpGet() override;

    // The status code once the answer's head is in; 0 before.
    int status() const { return m_status; }
    // The announced Content-Length; -1 when there is none.
    qint64 contentLength() const { return m_contentLength; }
    // True once the whole body has been read out, or the transfer failed.
    bool isFinished() const;
    Failure failure() const { return m_failure; }

    // Up to max bytes of the body that have arrived; empty when none are waiting.
    QByteArray read(qint64 max);
    void abort();

signals:
    // Something arrived, the head is in, or the transfer ended.
    void news();

private:
    void sendRequest();
    void received();
    bool readHead();
    void fail(Failure failure);
    // Moves body bytes from the socket into decoded, undoing chunked coding.
    void decode(qint64 wanted);
    // Moves up to wanted - decoded bytes, and at most limit, of the body into decoded; how
    // many it moved.
    qint64 takeBody(qint64 wanted, qint64 limit);
    // Reads a chunk's size line (or the line break after its data); false when the line is
    // not all there yet or is not one.
    bool readChunkHead();

    QUrl m_url;
    QByteArray m_userAgent;
    std::unique_ptr<QSslSocket> m_socket;
    QTimer m_timeout;
    QByteArray m_head;
    QByteArray m_decoded;
    int m_status = 0;
    qint64 m_contentLength = -1;
    qint64 m_bodyRead = 0;
    bool m_chunked = false;
    qint64 m_chunkLeft = 0; // bytes left in the current chunk; -1 after the last one
    bool m_socketClosed = false;
    bool m_sslFailed = false;
    Failure m_failure = Failure::None;
};
