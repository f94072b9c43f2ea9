// Converts text before main and in the destructor of a static object, the way a document held in a
// static object saves itself while the program ends. Prints what each conversion gave.
#include "platform/text.h"

#include <string>
#include <unistd.h>

namespace {

void say(const std::string& line)
{
    const std::string text = line + "\n";
    (void)!::write(STDOUT_FILENO, text.data(), text.size());
}

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

void convertBothWays(const char* when)
{
    const std::string gbk = platform::utf8ToGbk("水上工程");
    say(std::string(when) + " " + hex(gbk) + " " + platform::gbkToUtf8(gbk));
}

struct SavesAtExit {
    SavesAtExit() { convertBothWays("before-main"); }
    ~SavesAtExit() { convertBothWays("at-exit"); }
} g_document;

} // namespace

int main()
{
    convertBothWays("in-main");
    return 0;
}
