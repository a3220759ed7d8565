/*
 * Turns a picture into the bitmap that is kept and reads and writes the FOTOS rows of the photos
 * database. StorePhoto frames and encodes the picture, takes a row ID, and then deletes and
 * inserts in one transaction. LoadPhoto and RemovePhoto go by the key alone.
 */
#include "staff/photos.h"

#include "data/identity.h"
#include "data/tablewrite.h"
#include "data/transaction.h"
#include "platform/sql.h"

#include <QBuffer>
#include <QPainter>
#include <stdexcept>

namespace orlena {

QImage FramedPhoto(const QImage &picture)
{
    QImage framed(PhotoBitmapSize, QImage::Format_RGB32);
    framed.fill(Qt::white);
    if (picture.isNull())
        return framed;
    // A 400 × 300 picture scales to 177 × 132 and is drawn at (0, 16). The bitmap's 6 rightmost
    // columns and the bands above and below the picture stay white.
    const QSize fitted = picture.size().scaled(PhotoFrameSize, Qt::KeepAspectRatio);
    const QPoint at((PhotoFrameSize.width() - fitted.width()) / 2, (PhotoFrameSize.height() - fitted.height()) / 2);
    QPainter painter(&framed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(at, fitted), picture);
    return framed;
}

QImage LoadPhoto(Connections &connections, qint64 key)
{
    // Should two desks ever have stored one each, the later one is the photograph.
    const std::optional<QVariant> foto =
        SqlValue(connections.db(Db::Photos), QStringLiteral("SELECT FIRST 1 FOTO FROM FOTOS WHERE CODIGO = ? ORDER BY ID DESC"),
                 {key});
    // No row, or a NULL FOTO, gives a null image; bytes that QImage cannot decode also give one.
    if (!foto || foto->isNull())
        return {};
    return QImage::fromData(foto->toByteArray());
}

void StorePhoto(Connections &connections, qint64 key, const QImage &picture)
{
    if (picture.isNull())
        throw std::invalid_argument("StorePhoto: no picture");
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    // Encoding comes first, so a picture that cannot be written as BMP throws before an ID is
    // taken or the old row is deleted.
    if (!FramedPhoto(picture).save(&buffer, "BMP"))
        throw DbError(QStringLiteral("Não foi possível converter a imagem para BMP."));
    // The ID is taken outside the transaction below, so a failed store still uses up one ID.
    const int id = AllocateId(connections, QStringLiteral("FOTOS"));
    RunInTransaction(connections.db(Db::Photos), [&](const QSqlDatabase &db) {
        DeleteRows(db, QStringLiteral("FOTOS"), {{"CODIGO", key}});
        InsertRow(db, QStringLiteral("FOTOS"), {{"ID", id}, {"CODIGO", key}, {"FOTO", bmp}});
    });
}

void RemovePhoto(Connections &connections, qint64 key)
{
    RunInTransaction(connections.db(Db::Photos),
                     [&](const QSqlDatabase &db) { DeleteRows(db, QStringLiteral("FOTOS"), {{"CODIGO", key}}); });
}

} // namespace orlena
