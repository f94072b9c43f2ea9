#pragma once
// Questions and messages of the post-processing dialogs, as functions the tests replace, so every
// dialog can be driven without a person. The defaults show message boxes captioned "提示" over the
// dialog. User-interface thread only.
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>

namespace postprocess::ui {

struct DealPrompts {
    std::function<bool(const QString& question)> AskYesNo;
    std::function<void(const QString& message)> Tell;

    static DealPrompts Boxes(QWidget* parent)
    {
        const QString caption = QStringLiteral("提示");
        return {[parent, caption](const QString& q) {
                    return QMessageBox::question(parent, caption, q, QMessageBox::Yes | QMessageBox::No) ==
                           QMessageBox::Yes;
                },
                [parent, caption](const QString& m) { QMessageBox::information(parent, caption, m); }};
    }
};

// The lowest selected row of a list, or -1.
inline int FirstSelectedRow(const QAbstractItemView* list)
{
    int first = -1;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

inline QString q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

} // namespace postprocess::ui
