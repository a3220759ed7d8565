#include "clients/clientphoto.h"

#include "platform/dberror.h"
#include "platform/workstation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <cmath>

namespace orlena {

namespace {

// Halves go to the even neighbour, as the registry has always rounded its factors.
int rounded(double value)
{
    return int(std::nearbyint(value));
}

QString legacyPath(int code)
{
    return ClientPhotoFolder() + QLatin1Char('/') + QString::number(code) + QStringLiteral(".jpg");
}

} // namespace

QString ClientPhotoFolder()
{
    return WorkstationFile(QStringLiteral("imagens"));
}

QString ClientPhotoPath(int code)
{
    return ClientPhotoFolder() + QLatin1Char('/') + QStringLiteral("%1.jpg").arg(code, 6, 10, QLatin1Char('0'));
}

QString FindClientPhoto(int code)
{
    for (const QString &path : {ClientPhotoPath(code), legacyPath(code)})
        if (QFileInfo(path).isFile())
            return path;
    return {};
}

QImage LoadClientPhoto(int code)
{
    const QString path = FindClientPhoto(code);
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    return reader.read();
}

QString PhotoFolderProblem()
{
    const QString folder = ClientPhotoFolder();
    const QFileInfo info(folder);
    if (!info.exists())
        return {};
    if (!info.isDir())
        return QStringLiteral("%1 não é uma pasta: as fotos dos clientes não podem ser mostradas nem gravadas.")
            .arg(QDir::toNativeSeparators(folder));
    if (!info.isReadable() || !info.isExecutable())
        return QStringLiteral("A pasta das fotos %1 não pode ser lida: as fotos dos clientes não serão mostradas.")
            .arg(QDir::toNativeSeparators(folder));
    return {};
}

QSize PhotoTargetSize(const QSize &source)
{
    const int w = source.width();
    const int h = source.height();
    int tw = w;
    int th = h;
    if (w > 163) {
        const int a = rounded(double(w) / 163);
        tw = 163;
        th = rounded(double(h) / a);
    }
    if (th >= 210) {
        const int b = rounded(double(h) / 209);
        tw = rounded(double(w) / b);
        th = 209;
    }
    return {tw, th};
}

PhotoOutcome ReplaceClientPhoto(int code, const QString &sourceFile)
{
    QImageReader reader(sourceFile);
    const QImage picture = reader.read();
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return {{}, QStringLiteral("O arquivo %1 não é uma imagem que o programa consiga abrir (%2). A foto do "
                                   "cliente continua a mesma.")
                        .arg(QDir::toNativeSeparators(sourceFile), reader.errorString())};

    // Drawn on white: a JPEG has no transparency.
    QImage photo(PhotoTargetSize(picture.size()), QImage::Format_RGB32);
    photo.fill(Qt::white);
    {
        QPainter p(&photo);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(photo.rect(), picture);
    }

    const QString folder = ClientPhotoFolder();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return {{}, QStringLiteral("A pasta das fotos %1 não existe e não pôde ser criada. A foto do cliente continua a "
                                   "mesma.")
                        .arg(QDir::toNativeSeparators(folder))};
    const QString path = ClientPhotoPath(code);
    // Written beside the old one and put in its place in one step: until then the old photograph
    // stays whole.
    QSaveFile file(path);
    const auto failed = [&](const QString &reason) {
        file.cancelWriting();
        return PhotoOutcome{{}, QStringLiteral("Não foi possível gravar a foto em %1: %2. A foto do cliente continua a "
                                               "mesma.")
                                    .arg(QDir::toNativeSeparators(path), reason)};
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    QImageWriter writer(&file, "jpg");
    writer.setQuality(90);
    if (!writer.write(photo))
        return failed(writer.errorString());
    if (!file.commit())
        return {{}, QStringLiteral("Não foi possível gravar a foto em %1: %2. A foto do cliente continua a mesma.")
                        .arg(QDir::toNativeSeparators(path), file.errorString())};
    // The name an older installation gave the same photograph would otherwise hide nothing but
    // take room; the new one is in place, so the old file can go.
    const QString legacy = legacyPath(code);
    if (legacy != path && QFileInfo(legacy).isFile())
        QFile::remove(legacy);
    return {photo, {}};
}

ClientPhotoRemoval::ClientPhotoRemoval(int code)
{
    for (const QString &path : {ClientPhotoPath(code), legacyPath(code)}) {
        if (!QFileInfo::exists(path))
            continue; // none, or the same name as the other and moved already
        // A name no code's photograph has: the file is out of sight until it is put back or goes.
        const QString aside = path + QStringLiteral(".excluida");
        QFile::remove(aside);
        QFile file(path);
        if (!file.rename(aside)) {
            const QString reason = file.errorString();
            putBack();
            throw DbError(QStringLiteral("A foto %1 não pôde ser apagada: %2. Nada foi gravado.")
                              .arg(QDir::toNativeSeparators(path), reason));
        }
        m_moved << qMakePair(path, aside);
    }
}

ClientPhotoRemoval::~ClientPhotoRemoval()
{
    if (!m_done)
        putBack();
}

void ClientPhotoRemoval::putBack()
{
    for (const auto &[path, aside] : std::as_const(m_moved))
        QFile::rename(aside, path);
    m_moved.clear();
}

void ClientPhotoRemoval::done()
{
    m_done = true;
    // Under its waiting name the file shows for no client: one that cannot be deleted now does
    // no harm, and goes with the next removal of the same code.
    for (const auto &moved : std::as_const(m_moved))
        QFile::remove(moved.second);
    m_moved.clear();
}

QImage PlaceholderPhoto(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xe8, 0xe6, 0xe1));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb9, 0xb4, 0xab));
    const double w = size.width();
    const double h = size.height();
    // A head and shoulders.
    p.drawEllipse(QPointF(w / 2, h * 0.36), w * 0.19, w * 0.19);
    QPainterPath shoulders;
    shoulders.addRoundedRect(QRectF(w * 0.16, h * 0.58, w * 0.68, h * 0.5), w * 0.3, w * 0.3);
    p.drawPath(shoulders);
    p.setPen(QColor(0x6e, 0x6a, 0x63));
    QFont f = p.font();
    f.setPixelSize(qMax(10, int(h / 14)));
    p.setFont(f);
    p.drawText(QRectF(0, h * 0.04, w, h * 0.12), Qt::AlignCenter, QStringLiteral("Sem foto"));
    return image;
}

} // namespace orlena
