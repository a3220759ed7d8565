#pragma once
// A picture of a screen as the operator sees it, for a person to look at: kept only when the
// variable ORLENA_SCREENSHOTS names a folder (made when missing), as <name>.png.
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace orlena::test {

inline void KeepScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("ORLENA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

inline void KeepScreenshot(QWidget *widget, const char *name)
{
    KeepScreenshot(widget, QString::fromUtf8(name));
}

} // namespace orlena::test
