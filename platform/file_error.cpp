/*
 * Looks an errno value up in a fixed table, first match first, and otherwise builds a text from
 * the number and strerror.
 */
#include "platform/file_error.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

struct Cause {
    int error;
    const char* text;
};

// An errno without a row here still gives a message, through the last line of fileErrorText.
constexpr Cause kCauses[] = {
    {ENOSPC, "磁盘空间已满"},
    {EDQUOT, "超出磁盘配额"},
    {EROFS, "磁盘为只读"},
    {EACCES, "没有写入该文件或文件夹的权限"},
    {EPERM, "没有写入该文件或文件夹的权限"},
    {ENOENT, "文件夹不存在"},
    {ENOTDIR, "路径中有一项不是文件夹"},
    {EISDIR, "该名称是一个文件夹"},
    {ENAMETOOLONG, "文件名过长"},
    {EEXIST, "文件已存在"},
    {EIO, "磁盘读写错误"},
    {EMFILE, "打开的文件过多"},
    {ENFILE, "打开的文件过多"},
    {EFBIG, "文件过大"},
    {ELOOP, "路径中的链接过多"},
};

} // namespace

std::string fileErrorText(int error)
{
    for (const Cause& cause : kCauses)
        if (cause.error == error)
            return cause.text;
    return std::string("系统错误 ") + std::to_string(error) + " (" + std::strerror(error) + ")";
}

} // namespace platform
