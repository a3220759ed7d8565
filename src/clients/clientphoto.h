#pragma once
// Client photographs: one JPEG file per client in the workstation folder's "imagens", named
// after the client's code with six digits ("000123.jpg"). Older installations named some after
// the code as typed ("123.jpg"); such a file is still found.
#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

namespace orlena {

// The folder of the photographs.
QString ClientPhotoFolder();
// Where a client's photograph is stored: "<workstation>/imagens/000123.jpg".
QString ClientPhotoPath(int code);
// The file that holds a client's photograph: the six-digit name, else the name older
// installations used; empty when there is neither.
QString FindClientPhoto(int code);
// The photograph, or a null image when the client has none or the file cannot be read.
QImage LoadClientPhoto(int code);

// The size a picture of `source` size is stored in, by the registry's rule: wider than 163,
// it becomes 163 wide and its height divided by the same whole factor; then, 210 high or more,
// it becomes 209 high and its width divided by the whole factor of its height to 209. Both
// factors come from the picture's own size. 326 x 400 -> 163 x 200; 1000 x 2000 -> 100 x 209.
QSize PhotoTargetSize(const QSize &source);

// Puts the picture of `sourceFile` (any format the program reads: JPEG, BMP, PNG ...), resized
// by PhotoTargetSize, as the client's photograph. The photograph on file is replaced only once
// the new one is completely written: a file that is no picture, or a folder that cannot be
// written, leaves it as it was. On success `image` is the stored picture and `error` is empty;
// otherwise `error` says what went wrong, for the operator.
struct PhotoOutcome {
    QImage image;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
PhotoOutcome ReplaceClientPhoto(int code, const QString &sourceFile);

// The photograph files of a code (under either name) taken out of the way for an act on the
// client's row that may still fail: moved aside at once, put back when the act did not complete
// (destroyed without done()), deleted by done(). So a deleted client's face never shows on the
// next client given the same code, and a failed act leaves the photograph where it was.
class ClientPhotoRemoval {
public:
    // Throws DbError naming the file when a photograph cannot be moved (nothing moved then).
    explicit ClientPhotoRemoval(int code);
    ~ClientPhotoRemoval();
    ClientPhotoRemoval(const ClientPhotoRemoval &) = delete;
    ClientPhotoRemoval &operator=(const ClientPhotoRemoval &) = delete;
    void done();

private:
    void putBack();
    QList<QPair<QString, QString>> m_moved; // where it was, where it waits
    bool m_done = false;
};

// What keeps the photographs from being read, for the operator: the folder is there but cannot
// be read, or is no folder. Empty when they can be read (a folder not made yet is fine: there
// are no photographs).
QString PhotoFolderProblem();

// The picture shown when a client has no photograph.
QImage PlaceholderPhoto(const QSize &size = QSize(163, 209));

} // namespace orlena
