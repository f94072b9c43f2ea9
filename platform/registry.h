#pragma once
// Registry values of the Windows programs, kept as one INI file per root in the suite's
// configuration folder (registry-HKCU.ini, registry-HKLM.ini). Key paths keep their backslashes as
// the programs write them ("SOFTWARE\Maker\Program"); a value is a text, as REG_SZ and
// REG_EXPAND_SZ are. The programs' rule "only when the key exists" needs keys without values, so
// creating a key leaves a marker that makes it exist even while it holds nothing.
#include <optional>
#include <string>
#include <string_view>

namespace platform::registry {

enum class Root { CurrentUser, LocalMachine };

// Whether the key exists (it was created, or a value was written under it).
bool keyExists(Root root, std::string_view keyPath);

// Creates the key when missing (RegCreateKeyEx); true when it exists afterwards.
bool createKey(Root root, std::string_view keyPath);

// The value's text, or nothing when the key or the value is missing.
std::optional<std::string> readValue(Root root, std::string_view keyPath, std::string_view name);

// The value's text, or the fallback when the key or the value is missing.
std::string readString(Root root, std::string_view keyPath, std::string_view name, std::string_view fallback);

// Writes the value, creating the key; false when the file could not be written.
bool writeString(Root root, std::string_view keyPath, std::string_view name, std::string_view value);

// Deletes the key with its values and sub-keys.
void deleteKey(Root root, std::string_view keyPath);

} // namespace platform::registry
