#pragma once
// CColorListBox: a list box whose items are each drawn in a colour of their own. An item's data is
// its text colour (COLORREF); 0 means the list's normal text colour. User-interface thread only.
#include <QListWidget>

#include "shell/colour_rules.h"

class CColorListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CColorListBox(QWidget* parent = nullptr);

    // Appends (or inserts at index) the text with its colour; returns the index, negative on failure.
    int AddString(const QString& text, shell::ColorRef colour);
    int InsertString(int index, const QString& text, shell::ColorRef colour);
    // False when there is no such item.
    bool SetItemColor(int index, shell::ColorRef colour);
    shell::ColorRef ItemColor(int index) const;
};
