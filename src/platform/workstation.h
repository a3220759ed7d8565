#pragma once
// The workstation folder and the small positional settings files kept in it.
#include <QString>
#include <QStringList>

namespace orlena {

// C:\zentaro\salao on Windows; elsewhere $ZENTARO_HOME when set, else
// ~/.local/share/zentaro/salao. Returned without a trailing separator.
QString WorkstationFolder();
// The folder above the workstation folder (C:\zentaro), home of ZENSETUP.INI.
QString ZentaroRoot();
// A file name inside the workstation folder.
QString WorkstationFile(const QString &name);
// Creates the workstation folder when missing; false when it cannot be created, with the
// message naming the folder and the system's reason in *error.
bool EnsureWorkstationFolder(QString *error = nullptr);

// A settings file read by line position: line N means the same thing in every copy of the
// file, whatever the other lines hold. A missing, unreadable or short file yields the
// defaults the caller gives.
class LineFile {
public:
    static LineFile load(const QString &path);

    bool exists() const { return m_exists; }
    const QStringList &lines() const { return m_lines; }
    // Line n (1-based), without its line break, or def when the file has no such line.
    QString line(int n, const QString &def = QString()) const;

    // Writes all lines (CR LF after each, as the files have always been written). The file is
    // replaced in one step so that a failure never leaves half a file. False with the
    // system's reason in *error when it cannot be written.
    static bool write(const QString &path, const QStringList &lines, QString *error = nullptr);

private:
    bool m_exists = false;
    QStringList m_lines;
};

} // namespace orlena
