#pragma once

#include <QPointer>
#include <QSizeF>

class PictureChooser;
class PreviewWindow;

// The windows that the designer and step four share: one preview of the page being designed
// and one picture chooser. Each is made hidden on first use and kept, with its place and size,
// while the user goes back and forth between the steps. The window flow owns them for the run.
class SharedWindows
{
public:
    SharedWindows() = default;
    ~SharedWindows();
    SharedWindows(const SharedWindows &) = delete;
    SharedWindows &operator=(const SharedWindows &) = delete;

    // The preview, made for a page of that size when none is loaded (it keeps its size until it
    // is unloaded).
    PreviewWindow &preview(QSizeF pageMm);
    bool previewLoaded() const { return !m_preview.isNull(); }
    // Clears the preview's pictures and closes it (a fresh start at home); nothing when not
    // loaded.
    void unloadPreview();

    PictureChooser &pictureChooser();

private:
    QPointer<PreviewWindow> m_preview;
    QPointer<PictureChooser> m_chooser;
};
