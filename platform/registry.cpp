/*
 * Maps registry keys to groups in an INI file, one file per root, using QSettings. Each operation
 * opens its own settings object, turns the key path into a group and works inside it, so no object
 * is kept between calls. Writers sync before they return, which puts changes in the file at once.
 */
#include "platform/registry.h"

#include <QSettings>
#include <QString>

#include "platform/paths.h"

namespace platform::registry {
namespace {

// A key without values still exists on Windows; this hidden value stands for that.
constexpr const char* kKeyMarker = "@key";

QString fileOf(Root root)
{
    // The folder is asked for on each call, so a changed configuration folder applies from the
    // next operation.
    const char* name = root == Root::CurrentUser ? "registry-HKCU.ini" : "registry-HKLM.ini";
    return QString::fromStdString((paths::configDir() / name).string());
}

// "SOFTWARE\Maker\Program" as a QSettings group path; empty parts (doubled or trailing
// backslashes) are dropped, as the registry does not have them either.
QString groupOf(std::string_view keyPath)
{
    QString path = QString::fromUtf8(keyPath.data(), static_cast<qsizetype>(keyPath.size()));
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

QString nameOf(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::unique_ptr<QSettings> open(Root root)
{
    return std::make_unique<QSettings>(fileOf(root), QSettings::IniFormat);
}

} // namespace

bool keyExists(Root root, std::string_view keyPath)
{
    auto settings = open(root);
    settings->beginGroup(groupOf(keyPath));
    // allKeys also lists entries of sub-groups, so "SOFTWARE\Maker" exists once
    // "SOFTWARE\Maker\Program" holds a value or the marker.
    return !settings->allKeys().isEmpty();
}

bool createKey(Root root, std::string_view keyPath)
{
    if (keyExists(root, keyPath))
        return true;
    auto settings = open(root);
    settings->beginGroup(groupOf(keyPath));
    settings->setValue(QString::fromLatin1(kKeyMarker), 1);
    settings->endGroup();
    // Without the sync the write could happen later, and status() would not yet show its failure.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

std::optional<std::string> readValue(Root root, std::string_view keyPath, std::string_view name)
{
    auto settings = open(root);
    settings->beginGroup(groupOf(keyPath));
    const QString key = nameOf(name);
    // Tells a missing value from an empty one: a stored empty text is returned, so readString does
    // not replace it with the fallback.
    if (!settings->contains(key))
        return std::nullopt;
    return settings->value(key).toString().toStdString();
}

std::string readString(Root root, std::string_view keyPath, std::string_view name, std::string_view fallback)
{
    return readValue(root, keyPath, name).value_or(std::string(fallback));
}

bool writeString(Root root, std::string_view keyPath, std::string_view name, std::string_view value)
{
    auto settings = open(root);
    settings->beginGroup(groupOf(keyPath));
    // No marker is needed, because the value itself makes keyExists true.
    settings->setValue(nameOf(name), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    settings->endGroup();
    settings->sync();
    return settings->status() == QSettings::NoError;
}

void deleteKey(Root root, std::string_view keyPath)
{
    auto settings = open(root);
    // An empty key path gives an empty group name, for which QSettings removes the whole root's
    // contents. A parent that has neither marker nor other entries disappears along with its last
    // sub-key.
    settings->remove(groupOf(keyPath));
    settings->sync();
}

} // namespace platform::registry
