#pragma once

#include <QListWidget>
#include <QString>

// The picture chooser's folder list: the ancestors of the open folder from the root down, the
// open folder itself, then its subfolders. Entries are counted as the chooser remembers them:
// 0 and up are the subfolders, -1 is the open folder, lower values its ancestors (-2 the
// parent). Pressing an entry only highlights it; a double-click opens it.
class FolderList : public QListWidget
{
    Q_OBJECT

public:
    explicit FolderList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Opens the folder; Change is emitted when it differs from the open one. False with the
    // system's description when the folder cannot be listed (the open folder stays).
    bool setPath(const QString &folder, QString *error = nullptr);

    // The highlighted entry; -1 (the open folder) when nothing else is highlighted.
    int listIndex() const;
    // Highlights an entry without opening it; an index outside the list is ignored.
    void setListIndex(int index);
    int subfolderCount() const { return count() - m_openRow - 1; }
    QString pathAt(int index) const;

signals:
    void change();
    // A mouse press on the list, after the pressed entry became the highlighted one.
    void pressed();

private:
    void openItem(QListWidgetItem *item);

    QString m_path;
    int m_openRow = -1; // row of the open folder, which is the number of its ancestors
};

// How deep a folder lies: the root counts 1, each folder below it one more.
int folderDepth(const QString &folder);
