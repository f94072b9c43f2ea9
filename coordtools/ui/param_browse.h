#pragma once
// "参数浏览": four read-only pages of the working conversion parameters (projection, four
// parameters with the offsets, seven parameters, height fitting), read once when the sheet opens.
#include <QDialog>
#include <QWidget>

#include "geodesy/convert_par.h"

namespace coordtools::ui {

class CScanProject : public QWidget {
public:
    explicit CScanProject(const ConvertPar& par, QWidget* parent = nullptr);
};
class CScanFour : public QWidget {
public:
    explicit CScanFour(const ConvertPar& par, QWidget* parent = nullptr);
};
class CScanSeven : public QWidget {
public:
    explicit CScanSeven(const ConvertPar& par, QWidget* parent = nullptr);
};
class CScanNihe : public QWidget {
public:
    explicit CScanNihe(const ConvertPar& par, QWidget* parent = nullptr);
};

// The sheet with the four pages, titled "参数浏览", with a close button only.
class CParameterBrowseSheet : public QDialog {
public:
    explicit CParameterBrowseSheet(const ConvertPar& par, QWidget* parent = nullptr);
};

// Shows the sheet modally (menu "转换参数浏览" and the conversion tool's button).
void BrowseConversionParameters(const ConvertPar& par, QWidget* parent);

} // namespace coordtools::ui
