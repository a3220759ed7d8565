#pragma once
// One running copy per workstation. A named lock file in the workstation folder plays the
// operating system's named mutex: the lock belongs to the open file, so it goes away with the
// process however that process ends, and a crashed copy never blocks the next start.
#include <QString>

namespace orlena {

class InstanceLock {
public:
    // "InstanciaIniciadaOrlena22" in the workstation folder unless a folder is given.
    explicit InstanceLock(const QString &folder = QString());
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    enum class Result {
        Taken,         // this copy holds it now
        HeldElsewhere, // another copy holds it
        Failed,        // the lock file could not be made or opened: errorString() says why
    };
    // Takes the lock without waiting. The folder must exist: making it is not the lock's business.
    Result tryLock();
    bool isLocked() const;
    QString path() const { return m_path; }
    // The system's reason for the last Failed.
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
    void *m_handle = nullptr;
};

} // namespace orlena
