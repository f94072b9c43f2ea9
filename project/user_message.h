#pragma once
// Message boxes as the engine asks for them; the frame shows them, tests answer them.
#include <string>
#include <string_view>

namespace project {

enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgIcon { None, Information, Exclamation, Question, Stop };
enum class MsgResult { Ok, Cancel, Yes, No };

// A message for the user that a file operation met, shown with an OK button.
struct UserMessage {
    std::string text;
    std::string_view caption;
    MsgIcon icon = MsgIcon::Information;
};

} // namespace project
