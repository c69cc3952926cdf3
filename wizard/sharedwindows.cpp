/*
 * Makes the preview and the picture chooser hidden on first request and keeps them; the destructor
 * deletes both, and unloadPreview hands the preview to deleteLater.
 */
#include "wizard/sharedwindows.h"

#include "wizard/picturechooser.h"
#include "wizard/previewwindow.h"

SharedWindows::~SharedWindows()
{
    delete m_preview;
    delete m_chooser;
}

PreviewWindow &SharedWindows::preview(QSizeF pageMm)
{
    if (!m_preview)
        m_preview = new PreviewWindow(pageMm);
    return *m_preview;
}

void SharedWindows::unloadPreview()
{
    // Taken out first, so previewLoaded is false at once and the next preview call builds a new
    // window.
    PreviewWindow *window = std::exchange(m_preview, nullptr);
    if (!window)
        return;
    window->clearPictures();
    window->closeWindow();
    // Later: this may run from one of the preview's own signals.
    window->deleteLater();
}

PictureChooser &SharedWindows::pictureChooser()
{
    if (!m_chooser)
        m_chooser = new PictureChooser;
    return *m_chooser;
}
