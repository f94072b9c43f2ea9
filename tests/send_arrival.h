#pragma once
// Catches the moment a synchronous send from another thread comes to its turn on this thread, before
// its receiver handles it. The sender is certainly queued and still waiting then, so a test can cancel
// it, take its receiver away or shut down what it waits on, as the user-interface thread does when it
// is busy closing, without guessing how long the other thread needs to get there.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <functional>
#include <utility>

namespace testsupport {

class SendArrival : public QObject {
public:
    // act runs once, at the first message that arrives; it returns true when it has deleted the
    // receiver (the message is then not delivered).
    explicit SendArrival(std::function<bool()> act) : m_act(std::move(act))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~SendArrival() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool arrived() const { return m_arrived; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The message layer delivers through plain objects of its own, with an event type of its own.
        const bool message = event->type() >= QEvent::User && event->type() <= QEvent::MaxUser &&
                             watched->metaObject() == &QObject::staticMetaObject;
        if (!message || m_arrived)
            return false;
        m_arrived = true;
        return m_act();
    }

private:
    std::function<bool()> m_act;
    bool m_arrived = false;
};

} // namespace testsupport
