/*
 * Puts the icon, the column of texts and the confirm button side by side in one dialog, which owns
 * them all through Qt's parent chain.
 */
#include "platform/ui/about_box.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::ui {

QDialog* MakeAboutBox(QWidget* parent, const QString& title, const QStringList& lines)
{
    auto* about = new QDialog(parent);
    about->setWindowTitle(title);
    auto* icon = new QLabel(about);
    if (parent)
        icon->setPixmap(parent->windowIcon().pixmap(32, 32));
    // Made without a parent: row->addLayout() below hands it to the dialog's own layout, which
    // then owns it.
    auto* texts = new QVBoxLayout;
    for (const QString& line : lines)
        texts->addWidget(new QLabel(line, about));
    auto* ok = new QPushButton(QStringLiteral("确定"), about);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, about, &QDialog::accept);
    auto* row = new QHBoxLayout(about);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(ok, 0, Qt::AlignTop);
    return about;
}

} // namespace platform::ui
