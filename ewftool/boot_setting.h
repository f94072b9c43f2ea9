#pragma once
// The overlay-root setting the next boot takes. The initramfs sources /etc/overlayroot.conf and then
// /etc/overlayroot.local.conf as shell assignments; the last `overlayroot=` wins. An empty value or
// "disabled" boots the root read-write as usual; "tmpfs" puts it under an overlay whose writes go
// to memory.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ewftool {

inline constexpr const char* kOverlayrootConf = "etc/overlayroot.conf";
inline constexpr const char* kOverlayrootLocalConf = "etc/overlayroot.local.conf";
inline constexpr const char* kProtectValue = "tmpfs";
inline constexpr const char* kUnprotectValue = "disabled";

struct BootSetting {
    bool protect = false;
    std::string value; // as the files say it
};

// The value of the last `overlayroot=` assignment in a shell file; nullopt when it sets none.
std::optional<std::string> overlayrootValue(std::string_view shellText);

// The file with every `overlayroot=` assignment replaced by one that sets `value` (added at the end
// when it had none); other lines are kept as they are.
std::string withOverlayrootValue(std::string_view shellText, std::string_view value);

// What the system under `lowerRoot` (its lasting root, not the overlay) boots with next.
BootSetting readBootSetting(const std::filesystem::path& lowerRoot);

// Sets the next boot's protection in the local file under `lowerRoot`, written whole or not at all.
// Empty on success, else why it failed.
std::string writeBootSetting(const std::filesystem::path& lowerRoot, bool protect);

} // namespace ewftool
