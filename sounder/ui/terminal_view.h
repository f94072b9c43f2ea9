#pragma once
// The serial terminal: shows the raw traffic of the sounder line and sends typed text to the
// sounder. It reads the line through the port's tap, beside the sounder device, so the echogram
// keeps its pulses while the terminal shows them; it listens only while it is shown.
//
// Threads: the tap is called on the port's watcher thread and hands the bytes to the
// user-interface thread; everything else runs there.
#include <QWidget>
#include <mutex>
#include <string>

#include "sounder/serial_com.h"
#include "sounder/terminal_buffer.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace sounder {

class CPortwireVew : public QWidget {
    Q_OBJECT
public:
    CPortwireVew(CSerialCom& port, QWidget* parent = nullptr);
    ~CPortwireVew() override;

    void OnSend();
    void OnClear();
    void SetPaused(bool paused);
    QString ReceivedText() const;
    QLineEdit* SendEdit() const { return m_send; }
    QCheckBox* PauseBox() const { return m_pause; }
    bool Tapping() const { return m_tapping; }

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tap on the watcher thread.
    class Tap : public ISerialDeviceCtrl {
    public:
        explicit Tap(CPortwireVew& view) : m_view(view) {}
        void OnRawData(const char* data, std::size_t count) override;

    private:
        CPortwireVew& m_view;
    };
    void takeArrived();

    CSerialCom& m_port;
    Tap m_tap{*this};
    bool m_tapping = false;
    TerminalBuffer m_buffer;
    std::mutex m_arrivedMutex;
    std::string m_arrived;
    bool m_takePending = false;
    QPlainTextEdit* m_received;
    QLineEdit* m_send;
    QCheckBox* m_pause;
};

} // namespace sounder
