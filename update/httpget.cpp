/*
 * Runs one HTTP GET over a QSslSocket it owns, from the connect to the head and then the body,
 * handed out a piece at a time. The constructor wires the socket's signals and starts the connect;
 * connected (plain) or encrypted (https) leads to sendRequest, and each arrival or close goes to
 * received, which parses the head once and afterwards only emits news. The body stays in the
 * socket until the reader calls read, which moves it through decode, takeBody and readChunkHead
 * into m_decoded, so the socket's 64 KiB buffer bounds what is held. Failures all go through fail,
 * which keeps only the first, stops the timer, aborts the socket and emits news; the timer is
 * restarted on each sign of progress, so it measures silence rather than total time.
 */
#include "update/httpget.h"

#include <QNetworkProxy>
#include <QSslSocket>

#include <limits>

namespace {
// What the socket may hold before the reader takes it: the body never piles up in memory.
constexpr qint64 SocketBuffer = 64 * 1024;
// An answer's head larger than this is not an answer from the update server.
constexpr qint64 MaxHeadSize = 64 * 1024;
// Longest line taken at once from the head or a chunk size line: readLine cuts a longer one short,
// so it lacks its '\n' and is rejected, and this many waiting bytes with no complete line are
// rejected as well.
constexpr qint64 MaxLine = 8 * 1024;

// Value of the first line whose text before the first colon, trimmed and lowered, equals name, so
// name must be given in lowercase; "Content-Length: 42\r" gives "42" because trimmed drops the
// '\r' left by splitting on '\n'. Empty when no line matches, which callers take as absent.
QByteArray headerValue(const QList<QByteArray> &lines, const QByteArray &name)
{
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}
} // namespace

HttpGet::HttpGet(const QUrl &url, const QByteArray &userAgent, int timeoutMs)
    : m_url(url)
    , m_userAgent(userAgent)
    , m_socket(std::make_unique<QSslSocket>())
{
    m_socket->setReadBufferSize(SocketBuffer);
    m_socket->setProxy(QNetworkProxy::NoProxy); // a direct connection, as the check always made
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(timeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, [this] { fail(Failure::Timeout); });
    QSslSocket *socket = m_socket.get();
    // For https, connected fires before the handshake; the request then waits for encrypted, so it
    // is never written before TLS is up.
    connect(socket, &QSslSocket::connected, this, [this] {
        if (m_url.scheme() != QLatin1String("https"))
            sendRequest();
    });
    connect(socket, &QSslSocket::encrypted, this, &HttpGet::sendRequest);
    connect(socket, &QSslSocket::readyRead, this, &HttpGet::received);
    // Only marks the error: the failed handshake arrives afterwards as errorOccurred or a close,
    // and the mark turns a generic error or an early close into Certificate.
    connect(socket, &QSslSocket::sslErrors, this, [this] { m_sslFailed = true; });
    // Bytes still in the socket's buffer may complete the head, so received runs once more rather
    // than failing at once.
    connect(socket, &QSslSocket::disconnected, this, [this] {
        m_socketClosed = true;
        received();
    });
    // A remote close is handled like a normal end, since a body without length ends that way; read
    // and isFinished judge whether the answer was whole.
    connect(socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        switch (error) {
        case QAbstractSocket::RemoteHostClosedError:
            m_socketClosed = true;
            received();
            return;
        case QAbstractSocket::HostNotFoundError:
            return fail(Failure::HostNotFound);
        case QAbstractSocket::ConnectionRefusedError:
            return fail(Failure::Refused);
        case QAbstractSocket::SocketTimeoutError:
            return fail(Failure::Timeout);
        case QAbstractSocket::SslHandshakeFailedError:
        case QAbstractSocket::SslInternalError:
        case QAbstractSocket::SslInvalidUserDataError:
            return fail(Failure::Certificate);
        default:
            return fail(m_sslFailed ? Failure::Certificate : Failure::Other);
        }
    });

    const bool secure = url.scheme() == QLatin1String("https");
    const quint16 port = quint16(url.port(secure ? 443 : 80));
    m_timeout.start();
    if (secure)
        m_socket->connectToHostEncrypted(url.host(), port);
    else
        m_socket->connectToHost(url.host(), port);
}

HttpGet::~HttpGet()
{
    // Detached first, so the signals that abort itself may raise reach no handler of an object
    // being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
}

void HttpGet::sendRequest()
{
    m_timeout.start();
    const bool secure = m_url.scheme() == QLatin1String("https");
    QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
    if (m_url.port() != -1 && m_url.port() != (secure ? 443 : 80))
        host += ':' + QByteArray::number(m_url.port());
    QByteArray path = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    m_socket->write("GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: " + m_userAgent
                    + "\r\nCache-Control: no-cache\r\nPragma: no-cache\r\n\r\n");
}

void HttpGet::received()
{
    // After a failure nothing more is reported; fail has already emitted news once.
    if (m_failure != Failure::None)
        return;
    m_timeout.start();
    // The head is parsed only while no status is set; afterwards each arrival just signals the
    // reader, who pulls the body through read.
    if (m_status == 0 && !readHead()) {
        // The connection ended before a complete head: Closed, or Certificate when an SSL error
        // was seen earlier.
        if (m_failure == Failure::None && m_socketClosed)
            fail(m_sslFailed ? Failure::Certificate : Failure::Closed);
        return;
    }
    emit news();
}

bool HttpGet::readHead()
{
    // Head lines gather in m_head across calls, since the head may come in over several arrivals.
    while (m_socket->canReadLine()) {
        const QByteArray line = m_socket->readLine(MaxLine);
        // Rejects a line that readLine cut at MaxLine, and a head growing past MaxHeadSize in
        // total.
        if (!line.endsWith('\n') || m_head.size() + line.size() > MaxHeadSize) {
            fail(Failure::InvalidResponse);
            return false;
        }
        // The first empty line ends the head and is not stored; any other line is kept and reading
        // goes on.
        if (line != "\r\n" && line != "\n") {
            m_head += line;
            continue;
        }
        const QList<QByteArray> lines = m_head.split('\n');
        // simplified strips the '\r' and folds runs of spaces: "HTTP/1.1  404 Not Found\r" splits
        // into "HTTP/1.1", "404", "Not", "Found", giving status 404.
        const QList<QByteArray> statusLine = lines.value(0).simplified().split(' ');
        bool numeric = false;
        const int status = statusLine.value(1).toInt(&numeric);
        if (!statusLine.value(0).startsWith("HTTP/") || !numeric || status < 100 || status > 999) {
            fail(Failure::InvalidResponse);
            return false;
        }
        // Chunked coding wins over Content-Length, which is then not read and stays -1.
        m_chunked = headerValue(lines, "transfer-encoding").toLower().contains("chunked");
        const QByteArray length = headerValue(lines, "content-length");
        bool valid = true;
        // Neither chunked nor a length leaves m_contentLength at -1, so the body ends only when
        // the connection closes.
        if (!m_chunked && !length.isEmpty()) {
            m_contentLength = length.toLongLong(&valid);
            if (!valid || m_contentLength < 0) {
                fail(Failure::InvalidResponse);
                return false;
            }
        }
        // Set last, so status() stays 0 on every rejected head and received keeps reading.
        m_status = status;
        return true;
    }
    // No complete line yet; 8 KiB waiting without a line break means a line too long.
    if (m_socket->bytesAvailable() >= MaxLine)
        fail(Failure::InvalidResponse);
    return false;
}

void HttpGet::decode(qint64 wanted)
{
    // Runs until wanted bytes are decoded, the socket has nothing usable left, or a failure is
    // set.
    while (m_failure == Failure::None && m_decoded.size() < wanted) {
        if (!m_chunked) {
            // With a length, the limit is what is left of it: length 1000 with 900 read allows at
            // most 100, so bytes after the body are never taken.
            const qint64 limit = m_contentLength >= 0 ? m_contentLength - m_bodyRead
                                                      : std::numeric_limits<qint64>::max();
            if (takeBody(wanted, limit) == 0)
                return;
            continue;
        }
        // After the last chunk nothing more is read, so trailers and the closing line break stay
        // in the socket.
        if (m_chunkLeft < 0)
            return;
        // Nothing left of the current chunk: a size line, or the line break after the chunk's
        // data, comes next.
        if (m_chunkLeft == 0) {
            if (!readChunkHead())
                return;
            continue;
        }
        const qint64 taken = takeBody(wanted, m_chunkLeft);
        if (taken == 0)
            return;
        m_chunkLeft -= taken;
    }
}

qint64 HttpGet::takeBody(qint64 wanted, qint64 limit)
{
    // Takes the least of what is waiting, the room left below wanted and limit: 300 waiting,
    // wanted 256 with 56 decoded and limit 500 takes 200.
    const qint64 take = qMin(qMin(m_socket->bytesAvailable(), wanted - m_decoded.size()), limit);
    if (take <= 0)
        return 0;
    m_decoded += m_socket->read(take);
    m_bodyRead += take;
    return take;
}

bool HttpGet::readChunkHead()
{
    if (!m_socket->canReadLine()) {
        if (m_socket->bytesAvailable() >= MaxLine)
            fail(Failure::InvalidResponse);
        return false;
    }
    const QByteArray line = m_socket->readLine(MaxLine).trimmed();
    // Returning true lets decode go on to the size line after this line break.
    if (line.isEmpty())
        return true; // the line break after a chunk's data
    bool valid = false;
    // Chunk extensions after ';' are dropped and the size read as hex: "1a;x=y" gives 26.
    const qint64 size = line.split(';').value(0).trimmed().toLongLong(&valid, 16);
    if (!valid || size < 0) {
        fail(Failure::InvalidResponse);
        return false;
    }
    // A zero size is the last chunk; -1 marks the body as ended for decode and isFinished.
    m_chunkLeft = size == 0 ? -1 : size;
    return true;
}

QByteArray HttpGet::read(qint64 max)
{
    // Nothing is handed out before the head is in or after a failure.
    if (m_status == 0 || m_failure != Failure::None)
        return {};
    decode(max);
    QByteArray piece = m_decoded.left(max);
    m_decoded.remove(0, piece.size());
    // Nothing more can ever come yet the answer is incomplete, as with Content-Length 1000 and a
    // close after 900: Closed.
    if (piece.isEmpty() && m_socketClosed && m_socket->bytesAvailable() == 0 && !isFinished())
        fail(Failure::Closed);
    return piece;
}

bool HttpGet::isFinished() const
{
    if (m_failure != Failure::None)
        return true;
    // Decoded bytes not yet read out keep the transfer unfinished.
    if (m_status == 0 || !m_decoded.isEmpty())
        return false;
    if (m_chunked)
        return m_chunkLeft < 0;
    if (m_contentLength >= 0)
        return m_bodyRead == m_contentLength;
    // With neither chunks nor a length, the body ends only once the socket is closed and drained.
    return m_socketClosed && m_socket->bytesAvailable() == 0;
}

void HttpGet::abort()
{
    // Unlike fail, sets no failure and emits no news.
    m_timeout.stop();
    m_socket->abort();
}

void HttpGet::fail(Failure failure)
{
    // The first failure wins; a later one, such as an error raised by the abort below, is ignored.
    if (m_failure != Failure::None)
        return;
    m_failure = failure;
    m_timeout.stop();
    m_socket->abort();
    emit news();
}
