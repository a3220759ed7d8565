#pragma once
// The five databases of a new installation for one benchmark, in a folder of their own that
// disappears afterwards: embedded files, or files the local server opens over TCP
// (ORLENA_TEST_SERVER, password from ORLENA_DB_PASSWORD).
#include "data/dbcreate.h"
#include "platform/connections.h"
#include "platform/dberror.h"
#include "platform/firebird.h"
#include "platform/firebirdclient.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace orlena::bench {

struct BenchDatabases {
    QTemporaryDir dir;
    ConnectionTarget target;
    std::unique_ptr<Connections> conns;
    QSqlDatabase main() const { return conns->db(Db::Main); }

    explicit BenchDatabases(const QString &connectionPrefix, bool server = false)
    {
        if (const QString problem = StartFirebirdClient(); !problem.isEmpty())
            throw DbError(problem);
        target.localFolder = dir.path();
        target.credentials = {QStringLiteral("SYSDBA"), qEnvironmentVariable("ORLENA_DB_PASSWORD", QStringLiteral("pinecrest"))};
        if (server) {
            target.serverAddress = qEnvironmentVariable("ORLENA_TEST_SERVER");
            target.serverFolder = dir.path();
            // The server runs as its own user and writes its files here.
            QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        }
        SeedOptions seed;
        seed.masterPassword = QStringLiteral("BENCH");
        CreateDatabases(target, seed);
        conns = std::make_unique<Connections>(connectionPrefix);
        conns->setTarget(target);
        if (auto f = conns->open(StartOrder))
            throw DbError(f->error);
    }
};

} // namespace orlena::bench
