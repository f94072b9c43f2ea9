#pragma once
// UTF-8 texts of the engine to and from the widgets' QString.
#include <QString>
#include <string>
#include <string_view>

namespace project::ui {

inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace project::ui
