#include "modal.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <memory>

namespace orlena::test {

QPointer<QTimer> WhenModal(const char *className, std::function<void(QWidget *)> action, int timeoutMs)
{
    auto timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=]() {
        QWidget *w = QApplication::activeModalWidget();
        if (w && (!className || !*className || w->inherits(className))) {
            timer->stop();
            timer->deleteLater();
            action(w);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
        }
    });
    timer->start();
    return timer;
}

QString LabelsText(QWidget *widget)
{
    QStringList texts;
    for (QLabel *l : widget->findChildren<QLabel *>())
        texts << l->text();
    return texts.join(QLatin1Char('\n'));
}

} // namespace orlena::test
