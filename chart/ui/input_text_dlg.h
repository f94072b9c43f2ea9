#pragma once
// "输入注释文本": the content and look of a text note placed on the chart with the mouse. The caller
// sets the font, angle, colour and size before showing it and reads them, the text and the style
// after OK. User-interface thread only; modal, created on the stack by the code that shows it.
#include <QDialog>
#include <QStringList>
#include <functional>

#include "chart/survey_entities.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace chart::ui {

// The entry of the font list that equals font exactly (case counts), else the first (0).
int FontIndexOf(const QStringList& fonts, const QString& font);

class CGraphViewInputText : public QDialog {
public:
    explicit CGraphViewInputText(QWidget* parent = nullptr);

    int m_nAngle = 0;
    int m_nSize = 12;
    QString m_strFont = QStringLiteral("宋体");
    ColorRef m_crColor = 255;
    QString m_strText;
    int m_nStyle = 0;

    // Fills the controls from the members (the font list is the system's font families, sorted).
    void OnInitDialog();
    // The controls into the members, the font the chosen entry ("宋体" when the list is empty), then
    // closes with OK. An angle or a size that is no whole number in its range is refused by the
    // field's name; the dialog stays open and the members keep what they were.
    void OnOK();
    // Shows a refusal (a warning box over the dialog unless a test records it).
    std::function<void(const QString& text)> m_refuse;
    // The font families offered; tests give their own list.
    void SetFontFamilies(QStringList families) { m_families = std::move(families); }

    QComboBox *m_comboFont, *m_comboAngle, *m_comboSize, *m_comboStyle;
    QLineEdit* m_editText;
    QPushButton* m_colorButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showColour();
    bool readField(QComboBox* box, const QString& name, int min, int max, int& value);
    QStringList m_families;
    bool m_initialised = false;
};

} // namespace chart::ui
