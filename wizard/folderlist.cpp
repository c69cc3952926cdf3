#include "wizard/folderlist.h"

#include <QDir>
#include <QStyle>

#include <cerrno>
#include <dirent.h>

namespace {
constexpr int PathRole = Qt::UserRole;

QStringList Components(const QString &folder)
{
    return QDir::cleanPath(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Whether the folder can be listed, with the system's reason when it cannot.
bool CanList(const QString &folder, QString *error)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        if (error)
            *error = qt_error_string(errno);
        return false;
    }
    ::closedir(dir);
    return true;
}
} // namespace

int FolderDepth(const QString &folder)
{
    return int(Components(folder).size()) + 1;
}

FolderList::FolderList(QWidget *parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, &FolderList::Open);
    connect(this, &QListWidget::pressed, this, &FolderList::Pressed);
}

bool FolderList::SetPath(const QString &folder, QString *error)
{
    const QString wanted = QDir::cleanPath(QDir(folder).absolutePath());
    if (!CanList(wanted, error))
        return false;
    const bool changed = wanted != path;
    path = wanted;
    clear();

    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto add = [this](const QIcon &icon, int level, const QString &name,
                            const QString &entryPath) {
        auto *item = new QListWidgetItem(icon, QString(level * 2, QLatin1Char(' ')) + name, this);
        item->setData(PathRole, entryPath);
    };
    const QStringList parts = Components(path);
    QString walked = QStringLiteral("/");
    add(open, 0, walked, walked);
    for (int i = 0; i < parts.size(); ++i) {
        walked = QDir(walked).filePath(parts[i]);
        add(open, i + 1, parts[i], walked);
    }
    openRow = int(parts.size());
    const QDir dir(path);
    const QStringList subfolders
        = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subfolders)
        add(closed, openRow + 1, name, dir.filePath(name));
    setCurrentRow(openRow);

    if (changed)
        emit Change();
    return true;
}

int FolderList::ListIndex() const
{
    return (currentRow() < 0 ? openRow : currentRow()) - openRow - 1;
}

void FolderList::SetListIndex(int index)
{
    const int row = openRow + 1 + index;
    if (row >= 0 && row < count())
        setCurrentRow(row);
}

QString FolderList::PathAt(int index) const
{
    const QListWidgetItem *entry = item(openRow + 1 + index);
    return entry ? entry->data(PathRole).toString() : QString();
}

// A folder that cannot be opened leaves the list as it was.
void FolderList::Open(QListWidgetItem *entry)
{
    SetPath(entry->data(PathRole).toString());
}
