/*
 * Builds the picture chooser's folder list. setPath first checks with opendir that the folder can
 * be listed. It then refills the list with the root, each ancestor and the open folder, all with
 * open icons, followed by the open folder's subfolders with closed icons, sorted by name ignoring
 * case. Every entry keeps its full path under PathRole, and listIndex, setListIndex and pathAt
 * turn the chooser's indices into rows by counting from m_openRow. A double-click reopens the list
 * at the entry's path.
 */
#include "wizard/folderlist.h"

#include <QDir>
#include <QStyle>

#include <cerrno>
#include <dirent.h>

namespace {
constexpr int PathRole = Qt::UserRole;

// Cleans the path and splits it into its names without empty parts, so "/home//a/" gives "home"
// and "a", and the root gives no names at all.
QStringList components(const QString &folder)
{
    return QDir::cleanPath(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Whether the folder can be listed, with the system's reason when it cannot.
bool canList(const QString &folder, QString *error)
{
    // opendir is tried rather than a QDir check so that errno carries the system's reason on
    // failure; the handle is closed again at once.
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

int folderDepth(const QString &folder)
{
    // "/" has no components and gives 1; "/home/a" has two and gives 3.
    return int(components(folder).size()) + 1;
}

FolderList::FolderList(QWidget *parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, &FolderList::openItem);
    connect(this, &QListWidget::pressed, this, &FolderList::pressed);
}

bool FolderList::setPath(const QString &folder, QString *error)
{
    // Relative input is made absolute and cleaned, so the comparison with m_path and the walk from
    // the root below both see the "/a/b" form.
    const QString wanted = QDir::cleanPath(QDir(folder).absolutePath());
    if (!canList(wanted, error))
        return false;
    // Taken before m_path is overwritten; the list is rebuilt even when the folder is unchanged,
    // so new subfolders appear on a refresh.
    const bool changed = wanted != m_path;
    m_path = wanted;
    clear();

    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto add = [this](const QIcon &icon, int level, const QString &name,
                            const QString &entryPath) {
        // Indented two spaces per level: for "/home/a" the root has none, "home" two, "a" four,
        // and its subfolders six.
        auto *item = new QListWidgetItem(icon, QString(level * 2, QLatin1Char(' ')) + name, this);
        item->setData(PathRole, entryPath);
        // A deep or long name is cut off by the list's width; its tooltip gives it whole.
        item->setToolTip(entryPath);
    };
    const QStringList parts = components(m_path);
    QString walked = QStringLiteral("/");
    add(open, 0, walked, walked);
    for (int i = 0; i < parts.size(); ++i) {
        walked = QDir(walked).filePath(parts[i]);
        add(open, i + 1, parts[i], walked);
    }
    // The root takes row 0, so the open folder's row equals its component count: "/home/a" sits at
    // row 2 and its subfolders start at row 3.
    m_openRow = int(parts.size());
    const QDir dir(m_path);
    const QStringList subfolders
        = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subfolders)
        add(closed, m_openRow + 1, name, dir.filePath(name));
    setCurrentRow(m_openRow);

    // Emitted only after the list is complete, so listeners read the new entries.
    if (changed)
        emit change();
    return true;
}

int FolderList::listIndex() const
{
    // With m_openRow 2, the root (row 0) gives -3, the open folder -1 and the first subfolder 0;
    // no current row counts as the open folder.
    return (currentRow() < 0 ? m_openRow : currentRow()) - m_openRow - 1;
}

void FolderList::setListIndex(int index)
{
    const int row = m_openRow + 1 + index;
    if (row >= 0 && row < count())
        setCurrentRow(row);
}

QString FolderList::pathAt(int index) const
{
    // A row outside the list gives no item and therefore an empty path.
    const QListWidgetItem *entry = item(m_openRow + 1 + index);
    return entry ? entry->data(PathRole).toString() : QString();
}

// A folder that cannot be opened leaves the list as it was.
void FolderList::openItem(QListWidgetItem *entry)
{
    setPath(entry->data(PathRole).toString());
}
