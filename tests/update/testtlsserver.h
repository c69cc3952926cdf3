/*
 * Starts an https listener on a free local port with a freshly made self-signed certificate, for
 * tests that need a server no client will trust. The constructor has the openssl tool write a key
 * and certificate into its temporary folder, loads both into the server's configuration, counts
 * each handshake begun and then listens. When openssl or listening fails, the reason goes to
 * problem and the server is not listening, so a test checks listening() first.
 */
#pragma once

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>

// An https server on 127.0.0.1 whose certificate is self-signed, made with the openssl tool
// when the server starts: no client should trust it. It only counts the handshakes begun.
class TestTlsServer
{
public:
    TestTlsServer()
    {
        const QString key = folder.filePath(QStringLiteral("key.pem"));
        const QString certificate = folder.filePath(QStringLiteral("certificate.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate,
                       QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1")});
        // Waits up to a minute; a timeout or a non-zero exit leaves problem set and returns before
        // listen is ever called.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            problem = QStringLiteral("openssl could not make a certificate: ")
                      + QString::fromLocal8Bit(openssl.readAllStandardError());
            return;
        }
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate::fromPath(certificate).value(0));
        QFile keyFile(key);
        keyFile.open(QIODevice::ReadOnly);
        configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
        server.setSslConfiguration(configuration);
        QObject::connect(&server, &QSslServer::startedEncryptionHandshake, &server,
                         [this] { ++handshakesStarted; });
        // Port 0 lets the system pick a free port, which baseUrl reads back.
        if (!server.listen(QHostAddress::LocalHost, 0))
            problem = server.errorString();
    }

    bool listening() const { return server.isListening(); }
    QString baseUrl() const
    {
        return QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort());
    }

    QString problem;
    int handshakesStarted = 0;

private:
    QTemporaryDir folder;
    QSslServer server;
};
