#pragma once
// The scrolling echogram strip: each record the view takes becomes one column at the right edge and
// the older columns move left. The picture is a ring: a new column overwrites the oldest one and
// only the ring's start moves, so a record costs its own column and never a copy of the picture;
// painting puts the two halves of the ring side by side.
//
// Over the picture it writes the depth minimum and maximum (or, as a test display, the depths of the
// first and the strongest echo).
// User-interface thread only.
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "sounder/ui/page_pic_box.h"

namespace sounder {

class CESPulse;
class CFathomixDoc;
template <class T>
class CLargeFileMapping;

class CPulsePicBox : public CPagePicBox {
public:
    explicit CPulsePicBox(QWidget* parent);

    // The document whose store, index, palette and settings the strip reads.
    void AttachStore(CFathomixDoc* doc);
    // One record: the strip scrolls by the record speed and draws it at the right edge.
    void OnNewPulse(const CESPulse* record);
    // Rebuilds the picture so that it ends at the record of index element `position`, drawn with
    // the ruler line and settings in force there. Returns 1.
    int RedrawFrom(int position);
    // Both the ring and the picture white.
    void ClearImages();

    int ImageWidth() const { return m_image.width(); }
    int ImageHeight() const { return m_image.height(); }
    // The picture as the screen shows it, oldest column at the left.
    QImage Picture() const;
    // Columns drawn since the strip was made (a count for tests and the message-rate display).
    long Columns() const { return m_columns; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    class RingCanvas;
    friend class RingCanvas;
    void Scroll(int step);
    void DrawAt(const CESPulse* record, int x);
    // Ring column of picture column x (0 the oldest, width − 1 the newest).
    int RingColumn(int x) const;
    void ResizeImages(QSize size);
    // Draws the store's records so that record `last` is the newest column, after the settings and
    // ruler line in force before the first of them (found from index element `position`).
    void DrawStoreUpTo(std::int64_t last, int position);
    // After a resize: the columns drawn from the store drawn again at `size`; false when the picture
    // holds none.
    bool RedrawStored(QSize size);
    // The store's number of a record being drawn, or -1 when it is no record of the store.
    std::int64_t StoreNumberOf(const CESPulse* record) const;

    CFathomixDoc* m_doc = nullptr;
    QImage m_image;
    int m_origin = 0; // ring column of picture column 0
    long m_columns = 0;
    std::int64_t m_lastStored = -1; // the store's record in the newest column, -1 when none
    std::filesystem::path m_storedFile; // the file that record is in
    float m_firstEcho = 0.0f;
    float m_strongEcho = 0.0f;
    bool m_found = false;
};

} // namespace sounder
