#pragma once
// The flat skin of the sounder program: the image button every dialog uses and the program's only
// message box. The skin's pictures are drawn by the program itself (SkinStrip), as strips of up to
// four frames side by side: normal, hover, pressed, disabled.
#include "sounder/ui/skin_dialog.h"
#include <QImage>
#include <QPushButton>
#include <array>
#include <functional>

class QLabel;

namespace sounder {

// Strip ids of the skin.
namespace strips {
inline constexpr int Close = 176;      // 108 x 27, frames 27 x 27
inline constexpr int Button = 186;     // 328 x 30, frames 82 x 30
inline constexpr int Plus = 198;       // 140 x 23, frames 35 x 23
inline constexpr int Minus = 199;      // 140 x 23
inline constexpr int IconInfo = 245;   // 128 x 32, frames 32 x 32
inline constexpr int IconQuestion = 246;
inline constexpr int IconError = 247;
inline constexpr int IconWarning = 248;
} // namespace strips

// The strip of an id as 32-bit RGBA (not premultiplied); a null image for an unknown id.
QImage SkinStrip(int id);

// Skin colours.
inline constexpr QRgb kSkinBody = 0xF1F1F1;
inline constexpr QRgb kSkinTitle = 0x4980B9;      // RGB(73,128,185)
inline constexpr QRgb kSkinTitleEdge = 0x3B6DA2;  // RGB(59,109,162)

class CTraButton : public QPushButton {
    Q_OBJECT
public:
    explicit CTraButton(QWidget* parent = nullptr);
    CTraButton(const QString& text, QWidget* parent);

    // Cuts the strip into frames; frameHeight 0 takes the strip's height. A strip that cannot be
    // found leaves the frames as they were.
    void LoadImages(int id, int frameWidth, int frameHeight, const char* type = "PNG");
    void SetStretch(bool stretch) { m_stretch = stretch; }

    // The state drawn now: 0 normal, 1 hover, 2 pressed, 3 disabled.
    int State() const;
    const QImage& Frame(int state) const { return m_frames[std::size_t(state)].image; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    struct FrameSlot {
        int width = 0;
        int height = 0;
        QImage image;
    };
    std::array<FrameSlot, 4> m_frames;
    bool m_hover = false;
    bool m_pressed = false;
    bool m_stretch = true;
};

enum MessageKind { MB_KIND_INFO = 0, MB_KIND_QUESTION = 1, MB_KIND_ERROR = 2, MB_KIND_WARNING = 3 };

// What a box would show; handed to the test hook instead of showing the box.
struct MessageBoxRequest {
    QString text;
    QString caption;
    int kind = 0;
    bool yesNo = false;
};

class CMyMessageBox : public CSkinDialog {
    Q_OBJECT
    // What the box says, for whoever looks at the open windows (accessibility, end-to-end tests).
    Q_PROPERTY(QString messageText READ MessageText)
public:
    CMyMessageBox(const QString& text = {}, const QString& caption = {}, QWidget* parent = nullptr);

    void SetMessageText(const QString& text) { m_text = text; }
    QString MessageText() const { return m_text; }
    // Every box of the program is captioned with the sounder's model name.
    void SetCaption(const QString&) { m_caption = QStringLiteral("TLQ-410"); }
    void SetIconKind(int kind) { m_kind = kind; }
    void SetYesNo() { m_yesNo = true; }
    // QDialog::Accepted (1) for the first button or Enter; Rejected for the second, the close
    // button or Esc.
    int DoModal();
    // Lays the box out for its text (also done by DoModal); for screenshots and tests.
    void Prepare();

    // Replaces the box in tests: the hook answers instead of a user.
    using Hook = std::function<int(const MessageBoxRequest&)>;
    static Hook SetHook(Hook hook);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QString m_caption;
    int m_kind = 0;
    bool m_yesNo = false;
    CTraButton* m_close;
    CTraButton* m_button1;
    CTraButton* m_icon;
    CTraButton* m_button2;
    QLabel* m_label;
    bool m_prepared = false;
};

// Lines a message takes in a text control of the given width: each line-feed piece counts
// ceil(width of piece / control width) lines, at least one.
int CountMessageLines(const QString& text, const QFontMetrics& metrics, int controlWidth);

// A one-button box: kind 0 information, 2 error, 3 warning.
void ShowMessage(const QString& text, int kind, const QString& caption);

// Two-button question; true for the first button.
bool AskQuestion(const QString& text, int kind = MB_KIND_QUESTION);

} // namespace sounder
