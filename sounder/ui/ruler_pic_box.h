#pragma once
// The two narrow panels beside the echogram, on the same depth window: the depth ruler and the
// wave panel (an A-scope of the latest pulse with the blanking depth). Both paint from the engine's
// panel geometry. User-interface thread only.
#include <functional>

#include "sounder/ui/page_pic_box.h"

namespace sounder {

class CESPulse;

class CRulerPicBox : public CDepthPicBox {
public:
    explicit CRulerPicBox(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

class CWavePicBox : public CDepthPicBox {
public:
    explicit CWavePicBox(QWidget* parent);
    // Where the current record is found (the document's) and the blanking depth (the frame's).
    void SetRecordSource(std::function<const CESPulse*()> current) { m_current = std::move(current); }
    void SetBlankingSource(std::function<float()> blanking) { m_blanking = std::move(blanking); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<const CESPulse*()> m_current;
    std::function<float()> m_blanking;
};

} // namespace sounder
