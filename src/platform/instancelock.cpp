#include "platform/instancelock.h"

#include "platform/workstation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QLockFile>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace orlena {

InstanceLock::InstanceLock(const QString &folder)
{
    const QString dir = folder.isEmpty() ? WorkstationFolder() : folder;
    m_path = dir + QStringLiteral("/InstanciaIniciadaOrlena22.lock");
}

InstanceLock::~InstanceLock()
{
#ifdef Q_OS_WIN
    delete static_cast<QLockFile *>(m_handle);
#else
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

bool InstanceLock::tryLock()
{
    if (isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
#ifdef Q_OS_WIN
    auto *lock = new QLockFile(m_path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        delete lock;
        return false;
    }
    m_handle = lock;
    return true;
#else
    const QByteArray p = QFile::encodeName(m_path);
    const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
#endif
}

bool InstanceLock::isLocked() const
{
    return m_fd >= 0 || m_handle != nullptr;
}

} // namespace orlena
