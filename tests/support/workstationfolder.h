#pragma once
// A workstation folder of its own while it lives, so the settings files a test writes
// (setup.INI, taxaadm.INI ...) never touch the real ones or another test's.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace orlena::test {

class TempWorkstationFolder {
public:
    TempWorkstationFolder() : m_old(qgetenv("ZENTARO_HOME")) { qputenv("ZENTARO_HOME", QFile::encodeName(m_dir.path())); }
    ~TempWorkstationFolder() { qputenv("ZENTARO_HOME", m_old); }
    TempWorkstationFolder(const TempWorkstationFolder &) = delete;
    TempWorkstationFolder &operator=(const TempWorkstationFolder &) = delete;
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

} // namespace orlena::test
