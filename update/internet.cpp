/*
 * Builds the update server's addresses and the User-Agent, and maps connection error codes and
 * HTTP statuses to the texts shown to the user. updateUrl takes its base from the environment
 * override when set, otherwise from the chosen server, and always sets the requested path on it;
 * the message functions are plain mappings from a code to text.
 */
#include "update/internet.h"

#include "platform/appinfo.h"

namespace {
// Hosts used only when the environment override is unset or empty.
const QString MakerHost = QStringLiteral("ombrel.example.org");
const QString TestHost = QStringLiteral("test.ombrel.example.org");
// Line breaks used between the parts of the message texts.
const QString CRLF = QStringLiteral("\r\n");
} // namespace

UpdateServer updateServerFor(int button, int shift)
{
    // Any other combination, the right button without Alt included, asks the maker's host.
    return button == 2 && shift == 4 ? UpdateServer::Test : UpdateServer::Maker;
}

QUrl updateUrl(const QString &path, UpdateServer server)
{
    QUrl url;
    const QString base = qEnvironmentVariable(UpdateServerVariable);
    if (!base.isEmpty()) {
        url = QUrl(base);
    } else {
        url.setScheme(QStringLiteral("https"));
        url.setHost(server == UpdateServer::Test ? TestHost : MakerHost);
    }
    // Set as a path, so that nothing in it can name another host or a query.
    url.setPath(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
    return url;
}

QString userAgent()
{
    // The minor number is padded to two digits: major 0 with minor 14 gives "0.14", minor 5 gives
    // "0.05".
    return QStringLiteral("%1/%2.%3")
        .arg(AppInfo::Title)
        .arg(AppInfo::VersionMajor)
        .arg(AppInfo::VersionMinor, 2, 10, QLatin1Char('0'));
}

QString connectionErrorReason(int code)
{
    // Each known code maps to a fixed reason; the caller shows it after its own opening text.
    switch (code) {
    case 12002:
        return QStringLiteral("the request has timed out, it took too long.");
    case 12003:
        return QStringLiteral("extended error excuse (which is not currently supported, sorry!)");
    case 12007:
        return QStringLiteral("unable to resolve hostname, you are currently on-line aren't you?");
    case 12022:
        return QStringLiteral("error reading from registry.");
    case 12029:
        return QStringLiteral("unable to connect to the server.");
    case 12030:
        return QStringLiteral("connection was terminated.");
    case 12031:
        return QStringLiteral("connection was reset.");
    case 12044:
        return QStringLiteral("authentication is required.");
    case 12152:
        return QStringLiteral("invalid response from server.");
    case 12156:
        return QStringLiteral("redirection failed.");
    case 12163:
        return QStringLiteral("Internet was disconnected.");
    case 12164:
        return QStringLiteral("the server is unreachable.");
    default:
        // Codes not listed above give a generic text carrying the number.
        return QStringLiteral("Wininet error code %1").arg(code);
    }
}

QString httpStatusMessage(int status)
{
    QString text;
    // Statuses sharing a cause share a text: 301 and 302, 500 and 503.
    switch (status) {
    case 301:
    case 302:
        text = QStringLiteral("Attempted redirection, this is not something that is supported "
                              "by the upgrader.");
        break;
    case 305:
        text = QStringLiteral("Server has requested that we use a proxy, this is not something "
                              "that is supported by the upgrader.");
        break;
    case 400:
        text = QStringLiteral("Server did not understand our request - this should not happen, "
                              "please report this as a potential fault.");
        break;
    case 401:
        text = QStringLiteral("Server has denied access to the requested file. Try downloading "
                              "the update using your web browser. If you receive the same "
                              "message - it is possible that my site update did not occur "
                              "correctly. Please report this to me as a potential fault.");
        break;
    case 403:
        text = QStringLiteral("Server is saying request is forbidden - this should not happen, "
                              "please report it to me as a potential fault.");
        break;
    case 404:
        text = QStringLiteral("The requested file was not found. Either the site update did not "
                              "go as planned (i.e. messed up permissions) or the control file is "
                              "referring to a file that does not exist. Please report this to me "
                              "as a potential fault; and you may be able to update by going to "
                              "my website and downloading the file manually.");
        break;
    case 500:
    case 503:
        text = QStringLiteral("Server is acting up or is overloaded. You should try again later "
                              "(perhaps tomorrow?).");
        break;
    default:
        // Unlisted statuses get two lines, both naming the code.
        text = QStringLiteral("Error code %1 was returned for the update request. This generally "
                              "means something went wrong and the update cannot happen right "
                              "now.")
                   .arg(status)
               + CRLF
               + QStringLiteral("To find out what this less common error code means, you should "
                                "Google for 'HTTP error %1' and read what causes this problem.")
                     .arg(status);
    }
    // Every text is framed the same way, each part set apart by a blank line made of two line
    // breaks.
    return QStringLiteral("An error occurred while requesting the update:") + CRLF + CRLF + text
           + CRLF + CRLF
           + QStringLiteral("As a consequence of this, the update must be aborted. You should "
                            "take steps to resolve this problem (if possible), and try again.");
}
