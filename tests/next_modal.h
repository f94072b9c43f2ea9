#pragma once
// For a test whose click opens one modal dialog and waits in it: the dialog's look, taken once it
// stands, then the dialog accepted, so the click returns.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace testsupport {

struct ModalLook {
    QString title;
    QStringList labels; // the texts of its labels that are not empty, in the order of their creation
};

// Call before the click; `seen` is filled when the dialog is up.
inline void acceptNextModal(ModalLook& seen)
{
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no modal dialog came up";
        seen.title = dialog->windowTitle();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                seen.labels << label->text();
        dialog->accept();
    });
}

} // namespace testsupport
