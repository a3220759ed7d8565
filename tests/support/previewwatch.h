#pragma once
// Closes the print preview when it shows, keeping what a test asks of it.
#include "modal.h"

#include <QDialog>
#include <QPrintPreviewWidget>

namespace orlena::test {

struct PreviewWatch {
    int shown = 0;
    int pages = -1;
    QString title;
    ModalWatch watch{"QPrintPreviewDialog", [this](QWidget *w) {
                         ++shown;
                         title = w->windowTitle();
                         if (auto *p = w->findChild<QPrintPreviewWidget *>())
                             pages = p->pageCount();
                         static_cast<QDialog *>(w)->reject();
                     }};
};

} // namespace orlena::test
