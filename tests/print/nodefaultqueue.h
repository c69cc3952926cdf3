#pragma once

#include <QProcess>
#include <QStringList>

// Leaves the test CUPS server with its queues but no default destination for its lifetime (a
// queue made the default and deleted takes the default with it); "OmbrelPDF" is the default
// again afterwards. Only for tests that hold the server to themselves.
class NoDefaultQueue
{
public:
    NoDefaultQueue()
    {
        const QString gone = QStringLiteral("OmbrelGoneDefault");
        made = lpadmin({QStringLiteral("-p"), gone, QStringLiteral("-v"),
                        QStringLiteral("ipp://localhost/none")})
               && lpadmin({QStringLiteral("-d"), gone}) && lpadmin({QStringLiteral("-x"), gone});
    }
    ~NoDefaultQueue() { lpadmin({QStringLiteral("-d"), QStringLiteral("OmbrelPDF")}); }
    NoDefaultQueue(const NoDefaultQueue &) = delete;
    NoDefaultQueue &operator=(const NoDefaultQueue &) = delete;

    bool made = false;

private:
    static bool lpadmin(const QStringList &arguments)
    {
        return QProcess::execute(QStringLiteral("lpadmin"), arguments) == 0;
    }
};
