#pragma once
// Photographs kept in the photos database (FOTOS): one picture per key, stored as a 183 × 165
// BMP. Professionals use the key StaffPhotoKey(code).
#include "platform/connections.h"

#include <QByteArray>
#include <QImage>

namespace orlena {

// The frame the photo dialog shows a picture in, and the bitmap that is stored: the frame's
// contents drawn at the left of a slightly wider white bitmap, as the photographs already on
// file were made.
inline constexpr QSize PhotoFrameSize{177, 165};
inline constexpr QSize PhotoBitmapSize{183, 165};

// The picture scaled without distortion to fill the frame as far as it can, centred in it,
// on white: the 183 × 165 image that is stored.
QImage FramedPhoto(const QImage &picture);

// The photograph stored under `key`; a null image when there is none. Throws DbError.
QImage LoadPhoto(Connections &connections, qint64 key);

// Stores `picture` (framed as FramedPhoto does, as BMP) under `key`, replacing the photograph
// there was: the old one goes only in the same transaction in which the new one is stored, so
// a failure leaves the old photograph in place. The row's ID comes from the FOTOS generator.
// Throws DbError; std::invalid_argument for a null picture.
void StorePhoto(Connections &connections, qint64 key, const QImage &picture);

// Removes the photograph stored under `key` (no photograph: nothing to do). Throws DbError.
void RemovePhoto(Connections &connections, qint64 key);

} // namespace orlena
