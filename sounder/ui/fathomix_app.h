#pragma once
// The application object of the sounder program: one running copy per user, the user-interface
// language, the document and the frame, and a pulse file named on the command line opened for
// replay.
#include <QObject>
#include <QTranslator>
#include <QStringList>
#include <memory>

namespace platform {
class SingleInstance;
}

namespace sounder {

class CFathomixDoc;
class CMainFrame;

class CFathomixApp : public QObject {
    Q_OBJECT
public:
    // instanceName: the main title the running copy is known by.
    explicit CFathomixApp(QString instanceName = QStringLiteral("Fathomix"));
    ~CFathomixApp() override;

    // False when this copy is to end: a running copy was asked to show itself instead.
    bool InitInstance(const QStringList& arguments);

    // Opens a pulse file for replay; only names ending in ".pl1" (any case) that hold pulse records
    // are taken, anything else is refused with a message and changes nothing.
    bool OpenDocumentFile(const QString& path);

    CFathomixDoc* Doc() { return m_doc.get(); }
    CMainFrame* Frame() { return m_frame.get(); }

private:
    void tellRefusedSettings();
    QString m_instanceName;
    std::unique_ptr<platform::SingleInstance> m_instance;
    std::unique_ptr<CFathomixDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    QTranslator m_qtTranslation; // Qt's own texts in the program's language
};

// Whether a file name is a pulse file: the text after the last '.', lowered, is "pl1".
bool IsPulseFileName(const QString& path);

} // namespace sounder
