/*
 * Takes a lock on one named file so that a second running copy can be told apart from the first.
 * The constructor only works out the path. tryLock takes the lock without waiting and keeps it for
 * the object's lifetime: a QLockFile on Windows, or an open descriptor under flock elsewhere.
 * Exactly one of m_handle or m_fd is in use on a given platform, and isLocked reads both.
 */
#include "platform/instancelock.h"

#include "platform/workstation.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <QLockFile>
#else
#include <cerrno>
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

InstanceLock::Result InstanceLock::tryLock()
{
    // A second call while held reports Taken again instead of opening another descriptor, which
    // flock would see as a rival holder.
    if (isLocked())
        return Result::Taken;
    m_error.clear();
#ifdef Q_OS_WIN
    auto *lock = new QLockFile(m_path);
    // A stale time of zero keeps a long-lived lock from being judged stale by its age alone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        const QLockFile::LockError error = lock->error();
        delete lock;
        // Only a lock held by another process maps to HeldElsewhere; any other error is Failed
        // with a reason.
        if (error == QLockFile::LockFailedError)
            return Result::HeldElsewhere;
        m_error = error == QLockFile::PermissionError ? QStringLiteral("Permissão negada")
                                                      : QStringLiteral("Erro desconhecido");
        return Result::Failed;
    }
    m_handle = lock;
    return Result::Taken;
#else
    const QByteArray p = QFile::encodeName(m_path);
    // O_CLOEXEC keeps child processes from inheriting the descriptor and with it the lock.
    const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = qt_error_string(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // EWOULDBLOCK comes from LOCK_NB when another open file already holds the lock.
        if (error == EWOULDBLOCK)
            return Result::HeldElsewhere;
        m_error = qt_error_string(error);
        return Result::Failed;
    }
    // The descriptor stays open until the destructor closes it, and closing it releases the lock.
    m_fd = fd;
    return Result::Taken;
#endif
}

bool InstanceLock::isLocked() const
{
    return m_fd >= 0 || m_handle != nullptr;
}

} // namespace orlena
